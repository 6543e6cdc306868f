#pragma once

#include <QDateTime>
#include <QString>

// The library's lifecycle, behind the exported entry points: start-up on load, binding to the
// host's connection, opening the report, tear-down before unload.
namespace mc::Library {

// Creates the shared windows and the data module and sets the library's date format.
void startUp();
// Binds "Data_Base" to the host's open connection (by its connection name), reads and deletes
// the host's session rows into its parameter list, installs the error dialog as the handler of
// unhandled errors and sets the active language. Errors propagate to the host.
void dbSync(const QString &hostConnectionName);
// Opens the window of the report whose entry point has that name; modal calls check the server
// clock first and destroy the window before returning.
void openReport(const char *entryPoint, bool modal);
// Destroys the shared objects in creation order.
void libExit();

// The tolerance of the server clock check: 0.125 day.
constexpr qint64 kClockToleranceMs = 3 * 3600 * 1000;
// True when the two clocks differ by more than the tolerance.
bool clocksDisagree(const QDateTime &server, const QDateTime &local);

} // namespace mc::Library
