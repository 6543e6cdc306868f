#pragma once

#include <QSqlDatabase>

namespace mc {

// What database drivers print for a developer, kept off the user's terminal: libpq's notices and
// warnings ("WARNING:  terminating connection because of crash of another server process") and
// Qt's driver warnings ("QPSQLDriver::rollbackTransaction: Database not open"). The programs report
// every failure in their own words; for support the lines stay available under the logging
// category mc.driver (QT_LOGGING_RULES="mc.driver.debug=true").
class DriverChatter {
public:
    // For the programs: a Qt message handler that sends the drivers' warnings to mc.driver and
    // passes every other message on. Call once, early in main().
    static void keepOffTerminal();
    // libpq's notices of a PostgreSQL connection go to mc.driver too; other drivers: nothing.
    static void quietNotices(const QSqlDatabase &connection);
};

} // namespace mc
