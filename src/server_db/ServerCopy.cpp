/*
 * Fills a server database from an embedded SQLite file, table by table, by turning each source row
 * into literals of a multi-row INSERT. copyEmbedded refuses a server that already holds companies,
 * opens the file read-only and runs copyRows over the table list in one server transaction. The
 * order of that list matters, since referenced rows must exist before those that point at them.
 * copyRows also works alone, for any select and target table, and leaves the transaction to its
 * caller.
 */
#include "ServerCopy.h"

#include "DatabaseError.h"
#include "Error.h"
#include "ServerDatabase.h"
#include "ServerErrorText.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace mc {

namespace {

// The shared tables in the order their references need.
constexpr const char *kTables[][2] = {
    { "EMPRESA", "korva_fis.empresa" },
    { "EMPRESAS_PERMITIDAS", "korva.empresas_permitidas" },
    { "FILIAL", "korva_fis.filial" },
    { "CONTA_CONTABIL", "korva_fis.conta_contabil" },
    { "LANCAMENTO_CONTABIL", "korva_fis.lancamento_contabil" },
    { "ITEM_LANCAMENTO_CONTABIL", "korva_fis.item_lancamento_contabil" },
    { "SALDO_CONTA", "korva_fis.saldo_conta" },
    { "LIBERACAO_FECHAMENTO", "korva_fis.liberacao_fechamento" },
};

// Rows per INSERT: large enough to keep round trips few, small enough for any driver.
constexpr int kRowsPerStatement = 500;

// Only the statement's first 300 characters go into the error, as an INSERT built here can carry
// 500 rows.
void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DatabaseError(ServerErrorText::describe(query.lastError()), sql.left(300));
}

// One value as a literal of the server's own syntax, escaped by its driver.
QString literal(const QSqlDriver &driver, const QVariant &value)
{
    // An empty text is replaced by an invalid variant, which then takes the same way as a null.
    // The field still needs a type, so nulls are declared as strings; the driver writes them as
    // NULL.
    QVariant copy = value;
    if (copy.typeId() == QMetaType::QString && copy.toString().isEmpty())
        copy = QVariant();
    QSqlField field(QString(), copy.isNull() ? QMetaType(QMetaType::QString) : copy.metaType());
    field.setValue(copy);
    return driver.formatValue(field);
}

} // namespace

void ServerCopy::copyRows(QSqlDatabase &source, const QString &select, QSqlDatabase &server,
    const QString &table, const QString &onConflict)
{
    // Forward-only reading spares Qt from caching rows already passed, which counts for large
    // tables.
    QSqlQuery rowsRead(source);
    rowsRead.setForwardOnly(true);
    if (!rowsRead.exec(select))
        throw DatabaseError(rowsRead.lastError().text(), select.left(300));
    // The target columns take the select's names in lower case, so the two tables may order their
    // columns differently, but each selected name must exist in the server table.
    const QSqlRecord record = rowsRead.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i).toLower();
    const QString head
        = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    const QString tail = onConflict.isEmpty() ? QString() : QLatin1Char(' ') + onConflict;
    const QSqlDriver &driver = *server.driver();
    QStringList rows;
    // Sends the gathered rows as one INSERT and empties the list; with no rows it sends nothing,
    // so an empty source table produces no statement. 1200 rows go as 500, 500 and, after the
    // loop, 200.
    const auto flush = [&] {
        if (!rows.isEmpty())
            run(server, head + rows.join(QStringLiteral(",\n")) + tail);
        rows.clear();
    };
    while (rowsRead.next()) {
        QStringList values;
        for (int i = 0; i < record.count(); ++i)
            values << literal(driver, rowsRead.value(i));
        rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (rows.size() == kRowsPerStatement)
            flush();
    }
    // next() returns false at the end and on a read failure alike. Without this check a broken
    // read would pass for a complete copy.
    if (rowsRead.lastError().isValid())
        throw DatabaseError(rowsRead.lastError().text(), select.left(300));
    flush();
}

void ServerCopy::copyEmbedded(const QString &embeddedFile, QSqlDatabase &server)
{
    if (ServerDatabase::isSeeded(server))
        throw Error(QStringLiteral("O banco de dados do servidor já contém dados; nada foi gravado."));
    // A fresh name for each call keeps this connection from replacing another one registered with
    // Qt.
    const QString name = QStringLiteral("copia-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The block ends the life of this handle before removeDatabase below, which wants no
        // handle of the connection still in use.
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        source.setDatabaseName(embeddedFile);
        source.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        try {
            if (!source.open())
                throw DatabaseError(source.lastError().text(), QString());
            if (!server.transaction())
                throw DatabaseError(ServerErrorText::describe(server.lastError(), server), QString());
            try {
                for (const auto &table : kTables)
                    copyRows(source, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table[0])), server,
                        QLatin1String(table[1]));
                if (!server.commit())
                    throw DatabaseError(ServerErrorText::describe(server.lastError(), server), QString());
            } catch (...) {
                // Reached for a failed row copy and for a failed commit; the rollback comes before
                // the error travels on.
                server.rollback();
                throw;
            }
        } catch (...) {
            source.close();
            // The handle is still in scope here, so it is emptied by hand before its connection is
            // removed.
            source = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        source.close();
    }
    QSqlDatabase::removeDatabase(name);
    QStringList tables;
    for (const auto &table : kTables)
        tables << QLatin1String(table[1]);
    // Runs after the commit, so the planner's statistics count the rows just copied.
    run(server, QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")));
}

} // namespace mc
