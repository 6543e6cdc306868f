#pragma once

#include "Database.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

namespace mc::test {

// Where a test's statements run: the embedded database, or the test server (MC_TEST_PG_URI, a
// PostgreSQL server whose user may create databases) reached by its native driver or through the
// ODBC data source MC_TEST_ODBC_DSN ("odbc:NAME") that points at the same server.
enum class Backend { Embedded, Postgresql, Odbc };

std::string backendName(Backend backend);

// One fresh database of a backend with "Data_Base" attached: an embedded file in a temporary
// folder, or an empty database made on the server for this test alone (schema and functions
// installed) and dropped at the end.
class TestDatabase {
public:
    // Why the backend cannot be used here (no server configured); nullopt when it can.
    static std::optional<std::string> unavailable(Backend backend);

    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    Backend backend() const { return m_backend; }
    QSqlDatabase connection() const;
    Database &database() { return *m_database; }

    // Runs a statement on the connection; throws std::runtime_error with the driver's text.
    void exec(const QString &sql) const;
    // Another session on the same database, prepared like the first; closed by the caller.
    QSqlDatabase openSession(const QString &connectionName) const;

    // The clock behind SYSDATE for this test; an invalid value restores the real clock.
    void setServerClock(const QDateTime &now);
    // USER as the database answers it (the server's login role, or the embedded setting).
    QString userName() const;
    // What a program's --db takes to reach this database (Backend::Postgresql only).
    QString target() const;

private:
    void openServerSession(const QString &connectionName) const;

    Backend m_backend;
    QTemporaryDir m_dir;
    QString m_connectionName;
    QString m_serverDatabase;
    std::unique_ptr<Database> m_database;
};

} // namespace mc::test
