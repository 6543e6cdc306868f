#pragma once

#include <QSqlDatabase>
#include <QString>

namespace mc {

// Copies the shared tables of an embedded database file into an installed, empty server
// database, in one transaction: what the generator, the importer and the demo host write on a
// server is first made in an embedded file by the very code that writes files. Empty texts arrive
// as nulls, amounts as exact decimals.
class ServerCopy {
public:
    // Throws Error when the server holds companies already, DatabaseError when a statement fails;
    // the server is left as it was on failure.
    static void copyEmbedded(const QString &embeddedFile, QSqlDatabase &server);

    // Inserts the rows a statement reads from source into a server table, many rows per
    // statement; the columns are named by the statement's own column names. onConflict, when
    // given, follows each INSERT ("ON CONFLICT ..."). Runs in the caller's transaction, if any.
    // Throws DatabaseError.
    static void copyRows(QSqlDatabase &source, const QString &select, QSqlDatabase &server,
        const QString &table, const QString &onConflict = QString());
};

} // namespace mc
