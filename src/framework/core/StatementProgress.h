#pragma once

#include <QSqlDatabase>

#include <functional>

struct sqlite3;

namespace mc {

// While it lives, a statement running on the connection calls tick every few thousand steps of the
// database engine, so a long query can show that it is alive and can be stopped: tick returning
// false interrupts the statement, which then fails with the engine's interruption error (the
// caller, knowing it asked, treats that failure as the stop it is). tick runs on the thread that
// runs the statement, in the middle of it: it must not use the connection.
//
// Only the embedded database (SQLite) offers this. On other drivers it does nothing: a long
// statement there is silent until it returns, and a stop takes effect at the next row.
class StatementProgress {
public:
    StatementProgress(const QSqlDatabase &connection, std::function<bool()> tick);
    ~StatementProgress();
    StatementProgress(const StatementProgress &) = delete;
    StatementProgress &operator=(const StatementProgress &) = delete;

    // True when the connection offers it.
    bool isActive() const { return m_native != nullptr; }

private:
    static int call(void *self);

    std::function<bool()> m_tick;
    sqlite3 *m_native = nullptr;
};

} // namespace mc
