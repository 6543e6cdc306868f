/*
 * Prepares SQLite connections opened through Qt to serve as the application's database. Both
 * install and create obtain the native handle from the QSqlDatabase; create builds the schema in
 * an empty file and then goes through install, which checks the schema, adds the session tables
 * and registers the SQL functions. Those settings and functions belong to the connection, so each
 * new one needs its own install. The clock and user name are shared by the whole process and
 * guarded by one mutex.
 */
#include "EmbeddedDatabase.h"

#include "AccountingFunctions.h"
#include "AmountFunctions.h"
#include "BuiltinFunctions.h"
#include "ChartRollupFunctions.h"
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

// The mutex guards both other fields; they are read and written only while it is held.
struct ServerSettings {
    QMutex mutex;
    std::function<QDateTime()> clock;
    QString userName = QStringLiteral("KORVA");
};

ServerSettings &serverSettings()
{
    // Built on first use, which C++ makes safe between threads, so it does not depend on the
    // initialization order of other statics.
    static ServerSettings settings;
    return settings;
}

constexpr int busyTimeoutMs = 5000;

QString notThisSystem(const QSqlDatabase &db, const QStringList &missing)
{
    constexpr int shown = 4;
    // Names at most four tables and counts the others: with six missing, the message ends with 2
    // more.
    QString tables = missing.mid(0, shown).join(QStringLiteral(", "));
    if (missing.size() > shown)
        tables += QStringLiteral(" e mais %1").arg(missing.size() - shown);
    return QStringLiteral("\"%1\" não é um banco de dados deste sistema: faltam %2.")
        .arg(db.databaseName(), tables);
}

} // namespace

// The connection keeps ownership: callers must not close the handle or use it after the connection
// closes.
sqlite3 *EmbeddedDatabase::nativeHandle(QSqlDatabase &db)
{
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados embutido não está aberta: %1")
                                .arg(db.lastError().text()),
            QString());
    const QVariant handle = db.driver()->handle();
    // constData() is untyped, so the type name has to be checked before the cast below; another
    // driver's handle would be misread.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(
            QStringLiteral("A conexão não é de um banco de dados SQLite (driver %1)").arg(db.driverName()),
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
    // SQLite ignores a change of foreign_keys inside a transaction, so install must be called
    // outside one.
    SqliteStatement::execute(native, "PRAGMA foreign_keys = ON; PRAGMA case_sensitive_like = ON;");
    // A double-quoted name is always a column, as on the production server: an unknown one is an
    // error, never silently read as a text literal.
    sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Checked before anything is created, so a file belonging to another program is refused
    // without new tables.
    const QStringList missing = EmbeddedSchema::missingObjects(native);
    if (!missing.isEmpty())
        throw Error(notThisSystem(db, missing));
    EmbeddedSchema::createSessionTables(native);

    // One ConnectionState is shared by all the function groups registered below.
    FunctionRegistrar registrar(native, std::make_shared<ConnectionState>(native));
    BuiltinFunctions::registerOn(registrar);
    AccountingFunctions::registerOn(registrar);
    AmountFunctions::registerOn(registrar);
    ChartRollupFunctions::registerOn(registrar);
    SessionFunctions::registerOn(registrar);
    PostingFunctions::registerOn(registrar);
}

void EmbeddedDatabase::create(QSqlDatabase &db)
{
    sqlite3 *native = nativeHandle(db);
    if (sqlite3_db_readonly(native, "main") != 0)
        throw Error(
            QStringLiteral("O banco de dados \"%1\" foi aberto somente para leitura e não pode ser criado.")
                .arg(db.databaseName()));
    const QStringList missing = EmbeddedSchema::missingObjects(native);
    // A complete schema means the file is already ours, so create can be repeated without touching
    // its data.
    if (missing.isEmpty()) {
        install(db);
        return;
    }
    if (!EmbeddedSchema::isEmpty(native))
        throw Error(notThisSystem(db, missing));
    // The rollback journal, SQLite's default, stays: a database in WAL mode cannot be read from
    // read-only media.
    SqliteStatement::execute(native, "BEGIN");
    // Tables and indexes are committed together, so a failure leaves the file empty and create can
    // be tried again.
    try {
        EmbeddedSchema::createTables(native);
        EmbeddedSchema::createIndexes(native);
        SqliteStatement::execute(native, "COMMIT");
    } catch (...) {
        // Called directly and its result ignored: SQLite may already have rolled back by itself,
        // and that error must not replace the one being rethrown.
        sqlite3_exec(native, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    install(db);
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
    // The date comes from serverNow(), so a clock set beforehand also decides which months the
    // data covers.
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
        // Copied under the lock but called after it is released: the mutex is not recursive, so a
        // clock that used this class would otherwise block itself. An empty function means the
        // system time.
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
