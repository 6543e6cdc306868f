#pragma once

#include "ConnectionTarget.h"

#include <QString>

// The demo host's own database: the embedded one in a file (created and seeded with the demo
// data on first use), a PostgreSQL server (schema and demo data created in an empty database) or
// an ODBC data source.
namespace mc::DemoDatabase {

QString defaultPath();
// Opens the embedded database at path under the connection name, read-only, creating and seeding
// it first when no file is there yet. A new file is built under a temporary name and renamed only
// when complete, so a failure leaves nothing half-created. An existing file that is not a database
// of this system (empty, foreign) is refused and left unchanged. Throws mc::Error with a clear
// message.
void openEmbedded(const QString &connectionName, const QString &path, bool *created);
void openOdbc(const QString &connectionName, const QString &dataSourceName);
// Opens a server target (postgresql://... or odbc:NAME of a PostgreSQL server), creating what is
// missing of the schema and its functions and, in a database without companies, the demo data.
// Throws mc::Error with a clear message.
void openServer(const QString &connectionName, const mc::ConnectionTarget &target, bool *created);
// Leaves the host's settings for the library as session rows, and sets the current company.
void writeSession(const QString &connectionName, int language, int company);

} // namespace mc::DemoDatabase
