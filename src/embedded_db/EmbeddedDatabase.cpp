#include "EmbeddedDatabase.h"

#include "AccountingFunctions.h"
#include "AmountFunctions.h"
#include "BuiltinFunctions.h"
#include "DatabaseError.h"
#include "DemoDataSeeder.h"
#include "EmbeddedSchema.h"
#include "Error.h"
#include "FunctionRegistrar.h"
#include "PostingFunctions.h"
#include "SessionFunctions.h"
#include "SqliteStatement.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace mc {

namespace {

struct ServerSettings
{
    QMutex mutex;
    std::function<QDateTime()> clock;
    QString userName = QStringLiteral("KORVA");
};

ServerSettings &serverSettings()
{
    static ServerSettings settings;
    return settings;
}

constexpr int busyTimeoutMs = 5000;

} // namespace

sqlite3 *EmbeddedDatabase::nativeHandle(QSqlDatabase &db)
{
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados embutido não está aberta: %1")
                                    .arg(db.lastError().text()),
                            QString());
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("A conexão não é de um banco de dados SQLite (driver %1)").arg(db.driverName()),
                            QString());
    sqlite3 *native = *static_cast<sqlite3 *const *>(handle.constData());
    if (!native)
        throw DatabaseError(QStringLiteral("A conexão SQLite não tem um identificador válido"), QString());
    return native;
}

void EmbeddedDatabase::install(QSqlDatabase &db)
{
    sqlite3 *native = nativeHandle(db);
    sqlite3_busy_timeout(native, busyTimeoutMs);
    SqliteStatement::execute(native, "PRAGMA foreign_keys = ON; PRAGMA case_sensitive_like = ON;");
    // A double-quoted name is always a column, as on the production server: an unknown one is an
    // error, never silently read as a text literal.
    sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // WAL lets readers and one writer work side by side; a file that cannot switch (read-only
    // media, an in-memory database) keeps its journal mode. In WAL mode, synchronous NORMAL loses
    // no committed data when the program crashes, only on a power failure, and spares an fsync per
    // transaction.
    SqliteStatement journalMode(native, "PRAGMA journal_mode = WAL");
    if (journalMode.step() && journalMode.textAt(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        SqliteStatement::execute(native, "PRAGMA synchronous = NORMAL");
    journalMode.reset();
    SqliteStatement::execute(native, "BEGIN");
    try {
        EmbeddedSchema::createTables(native);
        EmbeddedSchema::createIndexes(native);
        EmbeddedSchema::createSessionTables(native);
        SqliteStatement::execute(native, "COMMIT");
    } catch (...) {
        sqlite3_exec(native, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }

    FunctionRegistrar registrar(native, std::make_shared<ConnectionState>(native));
    BuiltinFunctions::registerOn(registrar);
    AccountingFunctions::registerOn(registrar);
    AmountFunctions::registerOn(registrar);
    SessionFunctions::registerOn(registrar);
    PostingFunctions::registerOn(registrar);
}

bool EmbeddedDatabase::isSeeded(QSqlDatabase &db)
{
    SqliteStatement select(nativeHandle(db), "SELECT EXISTS (SELECT 1 FROM EMPRESA)");
    return select.step() && select.intAt(0) != 0;
}

void EmbeddedDatabase::seedDemoData(QSqlDatabase &db)
{
    if (isSeeded(db))
        throw Error(QStringLiteral("O banco de dados já contém dados; a demonstração não foi gravada."));
    DemoDataSeeder(nativeHandle(db), serverNow().date()).seed();
}

void EmbeddedDatabase::setServerClock(std::function<QDateTime()> clock)
{
    ServerSettings &settings = serverSettings();
    QMutexLocker lock(&settings.mutex);
    settings.clock = std::move(clock);
}

QDateTime EmbeddedDatabase::serverNow()
{
    ServerSettings &settings = serverSettings();
    std::function<QDateTime()> clock;
    {
        QMutexLocker lock(&settings.mutex);
        clock = settings.clock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

void EmbeddedDatabase::setUserName(const QString &name)
{
    ServerSettings &settings = serverSettings();
    QMutexLocker lock(&settings.mutex);
    settings.userName = name;
}

QString EmbeddedDatabase::userName()
{
    ServerSettings &settings = serverSettings();
    QMutexLocker lock(&settings.mutex);
    return settings.userName;
}

} // namespace mc
