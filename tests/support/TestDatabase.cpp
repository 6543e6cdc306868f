/*
 * Gives each test its own database on one of three backends and removes it afterwards. The
 * constructor registers a Qt SQL connection under a random name, prepares the database behind it
 * and attaches a Database to that name. Later calls look the connection up by name instead of
 * keeping a handle. For both server backends a short-lived administration connection creates the
 * database and the destructor drops it. Callers should ask unavailable() first, since construction
 * throws when a connection or statement fails.
 */
#include "TestDatabase.h"

#include "ConnectionTarget.h"
#include "EmbeddedDatabase.h"
#include "ServerDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <stdexcept>

namespace mc::test {

namespace {

QString uniqueName(const char *prefix)
{
    // Id128 gives hex digits without braces or hyphens, so prefix plus 16 digits can stand
    // unquoted in SQL and serve as a Qt connection name.
    return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

void run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw std::runtime_error((query.lastError().text() + QLatin1Char('\n') + sql).toStdString());
}

// The server's administration database, where test databases are made and dropped.
class AdminConnection {
public:
    AdminConnection()
        : m_name(uniqueName("mc_admin_"))
    {
        ConnectionTarget::parse(qEnvironmentVariable("MC_TEST_PG_URI")).openServer(m_name);
    }
    ~AdminConnection()
    {
        // Both lookups use temporary handles that die with their statement, because removeDatabase
        // expects no handle to the connection to be alive.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    void exec(const QString &sql) const { run(QSqlDatabase::database(m_name, false), sql); }

private:
    QString m_name;
};

QString withDatabase(const QString &uri, const QString &database)
{
    QUrl url(uri);
    // Only the path changes: user, host, port and query stay, so /postgres becomes /mc_t_ plus the
    // 16 digits.
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

} // namespace

std::string backendName(Backend backend)
{
    switch (backend) {
    case Backend::Embedded:
        return "Embutido";
    case Backend::Postgresql:
        return "PostgreSQL";
    case Backend::Odbc:
        return "ODBC";
    }
    return "?";
}

std::optional<std::string> TestDatabase::unavailable(Backend backend)
{
    if (backend == Backend::Embedded)
        return std::nullopt;
    if (qEnvironmentVariableIsEmpty("MC_TEST_PG_URI"))
        return "nenhum servidor PostgreSQL de teste configurado (MC_TEST_PG_URI; scripts/pg-start.sh cria "
               "um)";
    // ODBC needs both variables, because its database is still created and dropped through
    // MC_TEST_PG_URI.
    if (backend == Backend::Odbc
        && !qEnvironmentVariable("MC_TEST_ODBC_DSN").startsWith(QLatin1String("odbc:")))
        return "nenhuma fonte de dados ODBC de teste configurada (MC_TEST_ODBC_DSN)";
    return std::nullopt;
}

TestDatabase::TestDatabase(Backend backend)
    : m_backend(backend)
    , m_connectionName(uniqueName("mc_test_"))
{
    if (backend == Backend::Embedded) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("test.db")));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        EmbeddedDatabase::create(db);
    } else {
        // PostgreSQL folds unquoted names to lower case in CREATE DATABASE but not in connection
        // settings, so the name must be lower case to match in both.
        m_serverDatabase = uniqueName("mc_t_").toLower();
        // The temporary closes its connection at the end of this statement, before the test's own
        // session opens.
        AdminConnection().exec(QStringLiteral("CREATE DATABASE %1").arg(m_serverDatabase));
        openServerSession(m_connectionName);
        QSqlDatabase db = connection();
        ServerDatabase::install(db);
    }
    m_database = std::make_unique<Database>(QStringLiteral("Data_Base"));
    m_database->attach(m_connectionName);
}

TestDatabase::~TestDatabase()
{
    // The Database goes first, while the connection it was attached to still exists.
    m_database.reset();
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
    // The name is empty for the embedded backend, whose file goes with m_dir.
    if (!m_serverDatabase.isEmpty()) {
        try {
            // FORCE ends sessions still open on the database, which would otherwise make the drop
            // fail. An exception leaving a destructor would end the program.
            AdminConnection().exec(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        } catch (const std::exception &) {
            // A database left behind goes with the throwaway cluster.
        }
    }
}

void TestDatabase::openServerSession(const QString &connectionName) const
{
    if (m_backend == Backend::Postgresql) {
        ConnectionTarget::parse(target()).openServer(connectionName);
    } else {
        // The test's data source with this test's database in place of its own.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
        // mid(5) cuts the "odbc:" prefix that unavailable() checks: "odbc:Test" becomes
        // "Test;Database=mc_t_...".
        db.setDatabaseName(qEnvironmentVariable("MC_TEST_ODBC_DSN").mid(5) + QStringLiteral(";Database=")
            + m_serverDatabase);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
}

QSqlDatabase TestDatabase::connection() const
{
    // With false, Qt returns the handle without trying to reopen a closed connection. Callers must
    // release their copies before this object is destroyed.
    return QSqlDatabase::database(m_connectionName, false);
}

void TestDatabase::exec(const QString &sql) const
{
    run(connection(), sql);
}

QSqlDatabase TestDatabase::openSession(const QString &connectionName) const
{
    if (m_backend == Backend::Embedded) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("test.db")));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        EmbeddedDatabase::install(db);
        return db;
    }
    openServerSession(connectionName);
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    ServerDatabase::startSession(db);
    return db;
}

void TestDatabase::setServerClock(const QDateTime &now)
{
    if (m_backend == Backend::Embedded) {
        // This clock is set without naming a connection, so it isn't tied to this object.
        if (now.isValid())
            EmbeddedDatabase::setServerClock([now] { return now; });
        else
            EmbeddedDatabase::setServerClock({});
        return;
    }
    // SET lasts for one session, so sessions from openSession() don't see this value. Fractions of
    // a second are dropped: 14:07:09.500 is sent as 14:07:09.
    exec(QStringLiteral("SET movcontabil.relogio = '%1'")
             .arg(now.isValid() ? now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString()));
}

QString TestDatabase::userName() const
{
    if (m_backend == Backend::Embedded)
        return EmbeddedDatabase::userName();
    QSqlQuery query(connection());
    if (!query.exec(QStringLiteral("SELECT CAST(USER AS TEXT)")) || !query.next())
        throw std::runtime_error(query.lastError().text().toStdString());
    return query.value(0).toString();
}

QString TestDatabase::target() const
{
    if (m_backend != Backend::Postgresql)
        throw std::logic_error("only a PostgreSQL test database has a target of its own");
    return withDatabase(qEnvironmentVariable("MC_TEST_PG_URI"), m_serverDatabase);
}

} // namespace mc::test
