/*
 * Picks which of the two statement texts a connection gets, going by its driver, and turns that
 * choice into a lower-case name.
 */
#include "SqlDialect.h"

#include <QSqlDriver>

namespace mc {

SqlDialect dialectOf(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    if (driver && driver->dbmsType() == QSqlDriver::SQLite)
        return SqlDialect::Sqlite;
    // Decides when the driver does not report SQLite as its type.
    if (db.driverName() == QLatin1String("QSQLITE"))
        return SqlDialect::Sqlite;
    return SqlDialect::Oracle;
}

QString dialectName(SqlDialect dialect)
{
    return dialect == SqlDialect::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("oracle");
}

} // namespace mc
