/*
 * Decides which of the three statement texts a connection gets. The DBMS type is asked before the
 * driver's name because an ODBC connection to PostgreSQL shows what it is only there.
 */
#include "SqlDialect.h"

#include <QSqlDriver>

namespace mc {

SqlDialect dialectOf(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    if (driver && driver->dbmsType() == QSqlDriver::SQLite)
        return SqlDialect::Sqlite;
    if (driver && driver->dbmsType() == QSqlDriver::PostgreSQL)
        return SqlDialect::Postgresql;
    if (db.driverName() == QLatin1String("QSQLITE"))
        return SqlDialect::Sqlite;
    if (db.driverName() == QLatin1String("QPSQL"))
        return SqlDialect::Postgresql;
    return SqlDialect::Oracle;
}

QString dialectName(SqlDialect dialect)
{
    switch (dialect) {
    case SqlDialect::Sqlite:
        return QStringLiteral("sqlite");
    case SqlDialect::Postgresql:
        return QStringLiteral("postgresql");
    case SqlDialect::Oracle:
        break;
    }
    // This spelling is part of the resource path built in Statements::text.
    return QStringLiteral("oracle");
}

} // namespace mc
