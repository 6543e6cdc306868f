/*
 * Gives each test named connections to SQLite files in its own temporary folder and small helpers
 * that run one statement on them. Every connection opened here is noted in a list, which teardown
 * walks to close and unregister them before the folder is deleted with the fixture. The helpers
 * share one path that prepares, binds by position and executes.
 */
#include "EmbeddedDbFixture.h"

#include "EmbeddedDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

void EmbeddedDbFixture::TearDown()
{
    // Passing false fetches the connection without reopening it. It is closed before its name is
    // removed, and the process-wide clock and user name are then reset for the next test.
    for (const QString &name : std::as_const(m_connections)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    mc::EmbeddedDatabase::setServerClock({});
    mc::EmbeddedDatabase::setUserName(QStringLiteral("KORVA"));
}

QString EmbeddedDbFixture::path(const QString &fileName) const
{
    return m_dir.filePath(fileName);
}

QSqlDatabase EmbeddedDbFixture::openRaw(const QString &filePath)
{
    // The list only grows during a test, so its size gives unique names: edb-test-0, then
    // edb-test-1.
    const QString name = QStringLiteral("edb-test-%1").arg(m_connections.size());
    m_connections << name;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(filePath);
    db.open();
    return db;
}

QSqlDatabase EmbeddedDbFixture::open(const QString &fileName)
{
    QSqlDatabase db = openRaw(path(fileName));
    EXPECT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    mc::EmbeddedDatabase::create(db);
    return db;
}

namespace {

bool run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

void EmbeddedDbFixture::exec(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    ASSERT_TRUE(run(query, sql, values))
        << query.lastError().text().toStdString() << "\n  in: " << sql.toStdString();
}

QVariant EmbeddedDbFixture::scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    const bool ok = run(query, sql, values) && query.next();
    EXPECT_TRUE(ok) << query.lastError().text().toStdString() << "\n  in: " << sql.toStdString();
    EXPECT_FALSE(query.lastError().isValid()) << query.lastError().text().toStdString();
    return ok ? query.value(0) : QVariant();
}

QString EmbeddedDbFixture::errorOf(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!run(query, sql, values))
        return query.lastError().databaseText();
    // SQLite can fail while stepping through rows, after exec has succeeded, so all rows are read
    // before success is reported.
    while (query.next()) { }
    return query.lastError().isValid() ? query.lastError().databaseText() : QString();
}
