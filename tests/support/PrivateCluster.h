#pragma once

#include <QByteArray>
#include <QHash>
#include <QProcessEnvironment>
#include <QString>

#include <thread>

namespace mc::test {

// A PostgreSQL cluster of a test's own (scripts/pg-start.sh), for faults that would disturb other
// tests sharing the test server: stopping the server. Removed with its folder on destruction.
class PrivateCluster {
public:
    // Throws std::runtime_error with the script's output when the cluster does not start.
    PrivateCluster();
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster &) = delete;
    PrivateCluster &operator=(const PrivateCluster &) = delete;

    // postgresql://movcontabil@127.0.0.1:PORT/movcontabil
    const QString &uri() const { return m_uri; }
    // odbc:NAME of a data source for the same database, in this cluster's ODBC configuration.
    const QString &odbcTarget() const { return m_odbcTarget; }
    // The system's environment with this cluster's password file and ODBC configuration, for the
    // programs a test starts.
    QProcessEnvironment environment() const;
    // Makes this process use the cluster's password file and ODBC configuration, until the cluster
    // is destroyed (the earlier values come back then).
    void useInThisProcess();

    // pg_ctl stop in the given mode ("fast", "immediate"), waiting until the server is down.
    void stop(const QString &mode) const;
    // A thread that waits until some session waits for a lock on this cluster and then stops the
    // server in the given mode; stopped tells whether it did (false after a minute of waiting).
    std::thread stopWhenASessionWaits(const QString &mode, bool *stopped) const;

private:
    QString m_envFile;
    QString m_root;
    QString m_uri;
    QString m_odbcTarget;
    QProcessEnvironment m_variables;
    QHash<QByteArray, QByteArray> m_saved; // variable -> earlier value (null: was not set)
};

} // namespace mc::test
