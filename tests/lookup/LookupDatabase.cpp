/*
 * Builds a small SQLite database in a temporary folder and offers it to the search tests under the
 * library's database name. The constructor opens a named Qt connection, prepares it, fills the
 * table and only then attaches the library's object to that connection. The query methods find the
 * same connection by name, so tests and library work on the same data. Failures surface as
 * exceptions with the database's own message.
 */
#include "LookupDatabase.h"

#include "EmbeddedDatabase.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

void check(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        throw std::runtime_error((query.lastError().text() + QStringLiteral(" in: ") + sql).toStdString());
}

} // namespace

LookupDatabase::LookupDatabase()
{
    {
        // Qt warns when a connection is removed while handles to it remain, so this one and the
        // query below live only inside the block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
        db.setDatabaseName(m_dir.filePath(QStringLiteral("lookup.db")));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        mc::EmbeddedDatabase::create(db);
        sqlite3 *handle = mc::EmbeddedDatabase::nativeHandle(db);
        // These switches belong to a connection and not to the file, so they must be set on the
        // handle the searches will use.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        QSqlQuery q(db);
        check(q,
            QStringLiteral("create table UNIDADE (ID_FILIAL integer primary key, CODIGO integer, "
                           "RAZAO varchar(60), CIDADE varchar(40), ATIVO integer)"));
        // The values hold quotes, wildcards, comment marks, accents and a null on purpose. A
        // search for "Loja_Centro" with the underscore left as a wildcard would also match
        // "LojaXCentro" in row 7.
        check(q,
            QStringLiteral("insert into UNIDADE values "
                           "(1, 0, '<Matriz>', 'São Paulo', 1),"
                           "(2, 10, 'Comércio Ávila Ltda', 'Curitiba', 1),"
                           "(3, 20, 'Distribuidora D''Ângelo', 'Recife', 0),"
                           "(4, 30, 'ação 100% natural', 'Belém', 1),"
                           "(5, 40, 'Loja_Centro', 'Natal', 0),"
                           "(6, 50, null, 'Natal', 1),"
                           "(7, 60, 'LojaXCentro: norte; /* Clausula WHERE */', 'Natal', 1),"
                           "(8, 70, 'Ótica -- drop table FILIAL', 'Manaus', 0)"));
    }
    m_database = std::make_unique<mc::Database>(QStringLiteral("Data_Base"));
    m_database->attach(connectionName());
}

LookupDatabase::~LookupDatabase()
{
    // The library's object must let go before the connection is removed; the folder, a member, is
    // deleted after both.
    m_database.reset();
    QSqlDatabase::removeDatabase(connectionName());
}

QStringList LookupDatabase::column(const QString &sql) const
{
    QSqlQuery q(QSqlDatabase::database(connectionName()));
    check(q, sql);
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    // The loop ends in the same way after the last row and after an error, so only this check
    // tells them apart.
    if (q.lastError().isValid())
        throw std::runtime_error(q.lastError().text().toStdString());
    return values;
}

void LookupDatabase::exec(const QString &sql) const
{
    QSqlQuery q(QSqlDatabase::database(connectionName()));
    check(q, sql);
}

QString LookupDatabase::checksum() const
{
    // Row 1 contributes "1/0/<Matriz>/São Paulo/1". The null name becomes "~" because joining with
    // null yields null, and group_concat would then leave the whole row out.
    return column(
        QStringLiteral("select count(*) || ':' || group_concat(ID_FILIAL || '/' || CODIGO || '/' || "
                       "ifnull(RAZAO, '~') || '/' || CIDADE || '/' || ATIVO, '|') from "
                       "(select * from UNIDADE order by ID_FILIAL)"))
        .value(0);
}
