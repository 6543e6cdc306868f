#include "StatementProgress.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace mc {

namespace {

// Steps of the engine's virtual machine between two ticks: some tens of microseconds of work, so
// a tick that only looks at a clock costs next to nothing.
constexpr int kStepsPerTick = 1000;

} // namespace

StatementProgress::StatementProgress(const QSqlDatabase &connection, std::function<bool()> tick)
    : m_tick(std::move(tick))
{
    if (!connection.isOpen() || !connection.driver())
        return;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    m_native = *static_cast<sqlite3 *const *>(handle.constData());
    if (m_native)
        sqlite3_progress_handler(m_native, kStepsPerTick, &StatementProgress::call, this);
}

StatementProgress::~StatementProgress()
{
    if (m_native)
        sqlite3_progress_handler(m_native, 0, nullptr, nullptr);
}

int StatementProgress::call(void *self)
{
    // Non-zero interrupts the statement. Nothing may unwind through the engine: a failing tick
    // stops the statement.
    try {
        return static_cast<StatementProgress *>(self)->m_tick() ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

} // namespace mc
