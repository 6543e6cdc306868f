#include "ServerStatementCancel.h"

#include "NativeConnection.h"

#include <chrono>
#include <libpq-fe.h>

namespace mc {

namespace {

// How often the flag is looked at, and how often a cancel request is sent again.
constexpr std::chrono::milliseconds lookEvery(10);
constexpr std::chrono::milliseconds repeatEvery(200);

} // namespace

ServerStatementCancel::ServerStatementCancel(const QSqlDatabase &db, const std::atomic_bool *stop)
    : m_stop(stop)
{
    PGconn *connection = nativeConnection(db);
    if (!m_stop || !connection)
        return;
    m_cancel = PQgetCancel(connection);
    if (m_cancel)
        m_watcher = std::thread([this] { watch(); });
}

ServerStatementCancel::~ServerStatementCancel()
{
    if (m_watcher.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_one();
        m_watcher.join();
    }
    if (m_cancel)
        PQfreeCancel(static_cast<PGcancel *>(m_cancel));
}

void ServerStatementCancel::watch()
{
    std::unique_lock lock(m_mutex);
    auto nextRequest = std::chrono::steady_clock::now();
    while (!m_ending) {
        if (m_stop->load() && std::chrono::steady_clock::now() >= nextRequest) {
            // PQcancel opens a connection of its own and is safe on any thread.
            char problem[256];
            PQcancel(static_cast<PGcancel *>(m_cancel), problem, int(sizeof problem));
            nextRequest = std::chrono::steady_clock::now() + repeatEvery;
        }
        m_wake.wait_for(lock, lookEvery, [this] { return m_ending; });
    }
}

} // namespace mc
