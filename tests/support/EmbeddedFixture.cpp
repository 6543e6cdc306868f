/*
 * Gives each test its own SQLite file and a connection registered under a unique name, then takes
 * both down in the reverse order. The helpers look the connection up by that name on each call, so
 * no handle is kept that would hinder its removal.
 */
#include "EmbeddedFixture.h"

#include "EmbeddedDatabase.h"

#include <QSqlError>
#include <QUuid>

namespace mc::test {

void EmbeddedFixture::SetUp()
{
    // A failed ASSERT leaves SetUp and skips the test body, but TearDown still runs, so it has to
    // cope with members that were never filled.
    ASSERT_TRUE(m_dir.isValid());
    m_connectionName = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path());
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    EmbeddedDatabase::create(db);
    m_database = std::make_unique<Database>(QStringLiteral("Data_Base"));
    m_database->attach(m_connectionName);
}

void EmbeddedFixture::TearDown()
{
    m_database.reset();
    {
        // The block ends this handle's life before removeDatabase, which warns that the connection
        // is still in use while a handle exists.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase EmbeddedFixture::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void EmbeddedFixture::exec(const QString &sql)
{
    QSqlQuery query(connection());
    // ASSERT returns from this helper only; the calling test goes on unless it checks for the
    // failure.
    ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString() << "\n" << sql.toStdString();
}

QVariant EmbeddedFixture::scalar(const QString &sql)
{
    QSqlQuery query(connection());
    if (!query.exec(sql) || !query.next()) {
        // ASSERT cannot be used in a function that returns a value. A select without rows fails
        // the test here too.
        ADD_FAILURE() << query.lastError().text().toStdString() << "\n" << sql.toStdString();
        return QVariant();
    }
    return query.value(0);
}

} // namespace mc::test
