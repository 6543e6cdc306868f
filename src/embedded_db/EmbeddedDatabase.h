#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QSqlDatabase;
struct sqlite3;

namespace mc {

// The embedded database: SQLite with the accounting schema and the contract's functions, on any
// open QSQLITE connection. In the sqlite dialect, objects carry their names without the schema
// prefix (EMPRESA, CLAUSULA_IN, KORVA_SESSION, ...) and package routines are SQL functions called
// without the package prefix (NIVEL, SALDO_ANTERIOR, GET_EMPRESA, ...).
class EmbeddedDatabase {
public:
    // Prepares an open QSQLITE connection to a database of this system for one session: pragmas
    // that bind only the connection (foreign keys, case-sensitive LIKE, a busy timeout), this
    // connection's TEMP tables and every function. Writes nothing to the database file, so it works
    // on a read-only connection. Throws Error when the database lacks this system's tables (a
    // foreign or empty file) and DatabaseError when the connection is not an open QSQLITE one.
    // Installing again on the same connection keeps the data and the TEMP rows but starts a new
    // function state: the current company is unset.
    static void install(QSqlDatabase &db);

    // Creates a database: the shared schema (tables, indexes) on an open read-write connection to a
    // new, empty database, then installs it. The one entry point for making a database, used only
    // where the user asks for one (the demo host's file on first use, the generator, an import).
    // A database of this system is left as it is; one that holds other objects is refused with
    // Error and left unchanged.
    static void create(QSqlDatabase &db);

    // True when the database holds companies already.
    static bool isSeeded(QSqlDatabase &db);
    // Fills an installed, empty database with the demonstration data set, in one transaction.
    // Deterministic for a given server date. Throws Error when the database is seeded already.
    static void seedDemoData(QSqlDatabase &db);

    // The server clock behind SYSDATE and every "current date of the database"; process-wide.
    // An empty function restores the real clock.
    static void setServerClock(std::function<QDateTime()> clock);
    static QDateTime serverNow();

    // The database user name USER() returns; process-wide, "KORVA" unless set.
    static void setUserName(const QString &name);
    static QString userName();

    // The native handle of an open QSQLITE connection; throws DatabaseError otherwise.
    static sqlite3 *nativeHandle(QSqlDatabase &db);
};

} // namespace mc
