#pragma once

#include <QSqlDatabase>
#include <QString>

namespace mc {

// The statements exist three times: as written for the production database, as the equivalent
// text for the embedded one and for a PostgreSQL server.
enum class SqlDialect { Oracle, Sqlite, Postgresql };

// SQLite connections speak the embedded dialect; PostgreSQL servers (native driver, or ODBC to a
// PostgreSQL server, as the driver learns from the server when connecting) speak the postgresql
// dialect; every other driver (OCI, or ODBC to the customer's server) speaks the production one.
SqlDialect dialectOf(const QSqlDatabase &db);
QString dialectName(SqlDialect dialect);

} // namespace mc
