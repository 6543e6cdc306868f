/*
 * Runs a long recursive count on an in-memory SQLite database to check a watcher that calls back
 * while a statement executes. A callback answering true lets the statement go on, false interrupts
 * it, and the watching ends when the watcher object is destroyed. The fixture opens a named
 * connection before a test and removes it afterwards; the helpers look it up by that name.
 */
#include "StatementProgress.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mc;

namespace {

// Counts to a million inside the engine: long enough to tick many times, short enough to finish.
const QString kLongStatement = QStringLiteral(
    "WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 1000000) SELECT SUM(X) FROM N");

class StatementProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    void TearDown() override
    {
        // The false asks for the connection without opening it again. The temporary handle is gone
        // at the end of this line, as it must be before removeDatabase, which warns about a
        // connection still in use.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    // Runs the long statement; the sum when it finished.
    std::optional<qint64> runLong(QString *error = nullptr)
    {
        // Local, so the statement is released on return and does not hold the connection when
        // TearDown removes it.
        QSqlQuery query(db());
        if (!query.exec(kLongStatement) || !query.next()) {
            if (error)
                *error = query.lastError().text();
            return std::nullopt;
        }
        return query.value(0).toLongLong();
    }

    const QString m_name = QStringLiteral("statement-progress-test");
};

struct TickCase {
    const char *name;
    // The tick answering false from this call on; -1 never.
    int stopAt;
    bool finishes;
};

class StatementProgressTicks : public StatementProgressTest,
                               public ::testing::WithParamInterface<TickCase> { };

TEST_P(StatementProgressTicks, TicksWhileTheStatementRunsAndFalseInterruptsIt)
{
    int ticks = 0;
    std::optional<qint64> sum;
    QString error;
    {
        // Lives in the inner block so that it is destroyed before the second run below, which must
        // not be stopped by it.
        const StatementProgress progress(db(), [&] {
            ++ticks;
            // With stopAt 50, calls 1 to 49 answer true and call 50 false; with 1 the first call
            // already answers false.
            return GetParam().stopAt < 0 || ticks < GetParam().stopAt;
        });
        ASSERT_TRUE(progress.isActive());
        sum = runLong(&error);
    }
    if (GetParam().finishes) {
        ASSERT_TRUE(sum) << error.toStdString();
        // The sum of 1 to 1000000 is 1000000 * 1000001 / 2 = 500000500000.
        EXPECT_EQ(*sum, 500000500000LL);
        EXPECT_GT(ticks, 0);
    } else {
        EXPECT_FALSE(sum);
        EXPECT_TRUE(error.contains(QStringLiteral("interrupt"))) << error.toStdString();
        EXPECT_EQ(ticks, GetParam().stopAt) << "stopped at the first false";
    }
    // Gone with its owner: the statement runs to the end unwatched.
    EXPECT_EQ(runLong(), 500000500000LL);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatementProgressTicks,
    ::testing::Values(TickCase { "TrueLetsItFinish", -1, true }, TickCase { "FirstFalseStopsIt", 1, false },
        TickCase { "LaterFalseStopsIt", 50, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StatementProgressTest, TicksOftenEnoughToKeepAWindowAlive)
{
    int ticks = 0;
    const StatementProgress progress(db(), [&] {
        ++ticks;
        return true;
    });
    ASSERT_TRUE(runLong());
    // A million rows take well over a thousand ticks of a thousand steps each.
    EXPECT_GT(ticks, 1000);
}

TEST_F(StatementProgressTest, AConnectionThatIsNotOpenIsLeftAlone)
{
    // Registered but never opened, so there is no running engine to attach the callback to.
    QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed"));
    {
        const StatementProgress progress(closed, [] { return false; });
        EXPECT_FALSE(progress.isActive());
    }
    // Lets go of the handle first, since removeDatabase expects that nothing refers to the
    // connection any more.
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("closed"));
}

} // namespace
