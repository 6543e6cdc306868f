// Two sessions of one server database reporting at the same time: each sees its own branch list
// (the keyed value list is a per-session TEMP table) and a report being read is not disturbed by a
// posting another session commits meanwhile; the next report sees it.

#include "DatabaseError.h"
#include "EmbeddedDatabase.h"
#include "MonthlyReport.h"
#include "ReferenceReport.h"
#include "StandardLedger.h"
#include "TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace mc::test {

namespace {

ReportOptions optionsFor(QStringList branches, bool balance)
{
    ReportOptions options;
    options.branchLines = std::move(branches);
    options.balanceLayout = balance;
    return options;
}

struct SessionCase {
    Backend backend;
    bool balance;
};

class ConcurrentSessions : public ::testing::TestWithParam<SessionCase> {
protected:
    void SetUp() override
    {
        if (const auto reason = TestDatabase::unavailable(GetParam().backend))
            GTEST_SKIP() << *reason;
        m_db = std::make_unique<TestDatabase>(GetParam().backend);
        m_db->exec(m_data.insertStatements().join(QStringLiteral(";\n")));
        m_db->setServerClock(QDateTime(QDate(2024, 8, 15), QTime(10, 30)));
        m_other = m_db->openSession(QStringLiteral("mc_outra_sessao"));
        QSqlQuery clock(m_other);
        ASSERT_TRUE(clock.exec(QStringLiteral("SET movcontabil.relogio = '2024-08-15 10:30:00'")));
    }
    void TearDown() override
    {
        m_other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mc_outra_sessao"));
        m_db.reset();
    }

    // Every row of an open report against the reference of a ledger.
    void expectReference(Query &query, const LedgerData &data, const ReportOptions &options)
    {
        query.fetchAll();
        const ReferenceReport reference(data, options, QDate(2024, 8, 15), m_db->userName());
        const std::vector<ExpectedRow> expected
            = options.balanceLayout ? reference.balanceRows() : reference.movementRows();
        ASSERT_EQ(std::size_t(query.fetchedRowCount()), expected.size());
        for (std::size_t row = 0; row < expected.size(); ++row) {
            for (int column = 0; column < query.fieldCount(); ++column) {
                const std::string problem = expected[row].cells[std::size_t(column)].mismatch(
                    query.fieldAt(int(row), column).value());
                EXPECT_TRUE(problem.empty()) << "row " << row << ", column " << column << ": " << problem;
            }
        }
    }

    // A posting in the base month (June 2024) on branch 1, which both lists hold: cash against sales.
    static void addPosting(LedgerData &data)
    {
        data.entries.push_back(
            { 990001, QDate(2024, 6, 28), 1, 1, { { 111, 'D', 123456, 1 }, { 310, 'C', 123456, 1 } } });
    }

    LedgerData m_data = standardLedger();
    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_other;
};

TEST_P(ConcurrentSessions, EachSessionGetsItsOwnFiguresAndAPostingMeanwhileWaitsForTheNextReport)
{
    const ReportOptions first = optionsFor({ QStringLiteral("0"), QStringLiteral("1") }, GetParam().balance);
    const ReportOptions second = optionsFor({ QStringLiteral("1"), QStringLiteral("2") }, GetParam().balance);
    const QString firstSession = m_db->connection().connectionName();

    MonthlyReport firstRun;
    Query *firstReport = nullptr;
    ASSERT_NO_THROW(firstReport = &firstRun.execute(first.runOptions()).rows);
    ASSERT_FALSE(firstReport->eof());

    // The second session writes its own branch list and reports while the first is being read.
    m_db->database().attach(m_other.connectionName());
    MonthlyReport secondRun;
    Query *secondReport = nullptr;
    ASSERT_NO_THROW(secondReport = &secondRun.execute(second.runOptions()).rows);
    expectReference(*secondReport, m_data, second);

    // It posts and commits; the first report goes on with the figures it started with.
    LedgerData posted = m_data;
    addPosting(posted);
    const QStringList all = posted.insertStatements();
    const QStringList before = m_data.insertStatements();
    QSqlQuery insert(m_other);
    for (const QString &statement : all) {
        if (!before.contains(statement)) {
            ASSERT_TRUE(insert.exec(statement)) << insert.lastError().text().toStdString();
        }
    }
    expectReference(*firstReport, m_data, first);

    // The first session's next report sees the posting, with its own branch list still in place.
    m_db->database().attach(firstSession);
    Query *nextReport = nullptr;
    ASSERT_NO_THROW(nextReport = &firstRun.execute(first.runOptions()).rows);
    expectReference(*nextReport, posted, first);
}

INSTANTIATE_TEST_SUITE_P(Servers, ConcurrentSessions,
    ::testing::Values(SessionCase { Backend::Postgresql, false }, SessionCase { Backend::Postgresql, true },
        SessionCase { Backend::Odbc, false }, SessionCase { Backend::Odbc, true }),
    [](const ::testing::TestParamInfo<SessionCase> &info) {
        return backendName(info.param.backend) + (info.param.balance ? "_Saldo" : "_Movimento");
    });

} // namespace

} // namespace mc::test
