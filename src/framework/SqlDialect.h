#pragma once

#include <QSqlDatabase>
#include <QString>

namespace mc {

// The statements exist twice: as written for the production database and as the equivalent
// text for the embedded one.
enum class SqlDialect { Oracle, Sqlite };

// SQLite connections speak the embedded dialect; every other driver (OCI, or ODBC to the
// customer's server) speaks the production one.
SqlDialect dialectOf(const QSqlDatabase &db);
QString dialectName(SqlDialect dialect);

} // namespace mc
