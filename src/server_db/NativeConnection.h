#pragma once

#include <QSqlDatabase>

#include <libpq-fe.h>

namespace mc {

// The libpq connection under Qt's native PostgreSQL driver, for what the driver cannot do (COPY,
// a cancel request); null for every other driver.
PGconn *nativeConnection(const QSqlDatabase &db);

} // namespace mc
