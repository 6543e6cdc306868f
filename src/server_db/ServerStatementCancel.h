#pragma once

#include <QSqlDatabase>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace mc {

// While it lives, watches a stop flag and, once it is set, asks the server to cancel the statement
// running on the connection (libpq's cancel request on the driver's own connection), and again
// every little while until it is destroyed, since a request that arrives between two statements
// cancels nothing. The statement then fails with the server's "canceling statement" error; its
// transaction is the caller's to roll back, after this object has gone.
//
// PostgreSQL's own driver only: through other drivers it does nothing, and a stop waits for the
// running statement to return.
class ServerStatementCancel {
public:
    // On the connection's own thread, with the connection open.
    ServerStatementCancel(const QSqlDatabase &db, const std::atomic_bool *stop);
    ~ServerStatementCancel();
    ServerStatementCancel(const ServerStatementCancel &) = delete;
    ServerStatementCancel &operator=(const ServerStatementCancel &) = delete;

private:
    void watch();

    const std::atomic_bool *m_stop;
    void *m_cancel = nullptr; // PGcancel
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ending = false;
    std::thread m_watcher;
};

} // namespace mc
