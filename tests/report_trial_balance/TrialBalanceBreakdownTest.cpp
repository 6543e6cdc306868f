// A debit or credit of the trial balance opened to its lines: the lines' debits equal the debit
// cell and their credits the credit cell, to the cent, for every listed account.
#include "AmountBreakdown.h"
#include "CompanyChoice.h"
#include "EmbeddedDatabase.h"
#include "Error.h"
#include "ExactAmount.h"
#include "Query.h"
#include "ServerCopy.h"
#include "TestDatabase.h"
#include "TrialBalanceBreakdownKey.h"
#include "TrialBalanceReport.h"

#include <QSqlError>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace mc::test {

namespace {

// The demo data runs up to this day; the period from October holds the year-end closing.
const QDateTime kNow(QDate(2025, 3, 14), QTime(10, 30));

// One row of the parameter table: the backend to run on and the report options that decide which
// lines a cell counts. The two pointers use null for "not given", so a row can tell no filter from
// an empty one.
struct BreakdownCase {
    const char *name;
    Backend backend;
    bool allLevels;
    bool ignoreClosingEntries;
    bool inactiveAccounts;
    const char *branches; // null: every branch of the company
    const char *classification; // null: no filter
};

// The embedded rows vary level, closing, inactive, branch and classification options; the two
// server rows repeat two of those combinations, so the same sums are also checked through
// PostgreSQL.
const BreakdownCase kCases[] = {
    { "AllLevels", Backend::Embedded, true, false, false, nullptr, nullptr },
    { "OwnLinesOnly", Backend::Embedded, false, false, false, nullptr, nullptr },
    { "AllLevelsClosingLeftOut", Backend::Embedded, true, true, false, nullptr, nullptr },
    { "OwnLinesClosingLeftOutInactiveListed", Backend::Embedded, false, true, true, nullptr, nullptr },
    { "AllLevelsHeadOfficeOnly", Backend::Embedded, true, false, false, "0", nullptr },
    { "AllLevelsFiltered", Backend::Embedded, true, false, true, nullptr, "1.1" },
    { "ServerAllLevelsClosingLeftOut", Backend::Postgresql, true, true, false, nullptr, nullptr },
    { "ServerOwnLinesOnly", Backend::Postgresql, false, false, false, nullptr, nullptr },
};

// Rounds rather than truncates, because a decimal amount is seldom exact in binary: 1.15 * 100 is
// 114.99999999999999, which a cast would turn into 114 and llround turns into 115.
std::int64_t cents(double amount)
{
    return std::llround(amount * 100);
}

// Gives a parameterized test a database holding the demo data under a fixed clock, and turns the
// parameter row into report options. SetUp leaves m_db null when the backend is unavailable, so
// TearDown has to cope with that.
class TrialBalanceBreakdownTest : public ::testing::TestWithParam<BreakdownCase> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once and the test body does not run, but TearDown still
        // does.
        if (const auto reason = TestDatabase::unavailable(GetParam().backend))
            GTEST_SKIP() << *reason;
        // The clock is fixed before the database is created and seeded, so whatever asks for the
        // time during those steps gets the same moment.
        EmbeddedDatabase::setServerClock([] { return kNow; });
        m_db = std::make_unique<TestDatabase>(GetParam().backend);
        QSqlDatabase connection = m_db->connection();
        if (GetParam().backend == Backend::Embedded) {
            EmbeddedDatabase::seedDemoData(connection);
        } else {
            // The server is not seeded directly: the demo data is written to a temporary SQLite
            // file, which is then copied to the server, so both backends start from the same
            // seeding code.
            const QString file = m_seedDir.filePath(QStringLiteral("demo.db"));
            {
                // The inner block ends the life of this handle before removeDatabase below; Qt
                // warns and leaves queries unusable when a connection is removed while a
                // QSqlDatabase still refers to it.
                QSqlDatabase seed
                    = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("semente"));
                seed.setDatabaseName(file);
                ASSERT_TRUE(seed.open()) << seed.lastError().text().toStdString();
                EmbeddedDatabase::create(seed);
                EmbeddedDatabase::seedDemoData(seed);
                // Closed before the copy, which opens the data again by file name.
                seed.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("semente"));
            ServerCopy::copyEmbedded(file, connection);
        }
        m_db->setServerClock(kNow);
    }
    void TearDown() override
    {
        // Null after a skip or a failure early in SetUp. The database's own clock is released
        // while the object still exists.
        if (m_db)
            m_db->setServerClock(QDateTime());
        // This clock is static and outlives the fixture, so it is cleared to keep the fixed time
        // from reaching later tests in the same process.
        EmbeddedDatabase::setServerClock({});
        m_db.reset();
    }

    // Builds the options from the current parameter row. It needs the database of SetUp, since the
    // companies and branches are looked up through CompanyChoice.
    TrialBalanceOptions options() const
    {
        const BreakdownCase &c = GetParam();
        TrialBalanceOptions o;
        CompanyChoice choice;
        for (const ReportCompany &company : choice.companies()) {
            if (company.code == 1)
                o.company = company;
        }
        // Without company 1 the loop leaves the default company in place; this makes that visible
        // here instead of as odd figures later.
        EXPECT_EQ(o.company.code, 1);
        // Branch codes go in as text, one per line; a null in the table becomes the full list of
        // company 1, while "0" names a single branch.
        o.branchText = c.branches ? QString::fromLatin1(c.branches) : choice.branchesOf(1).codes.join(u'\n');
        // October 2024 to March 2025 crosses a year end, so the closing entries lie inside the
        // period and the closing option has something to leave out.
        o.fromMonth = 10;
        o.fromYear = 2024;
        o.toMonth = 3;
        o.toYear = 2025;
        o.allLevels = c.allLevels;
        o.ignoreClosingEntries = c.ignoreClosingEntries;
        o.inactiveAccounts = c.inactiveAccounts;
        o.filterClassification = c.classification != nullptr;
        o.classification = c.classification ? QString::fromLatin1(c.classification) : QString();
        return o;
    }

    QTemporaryDir m_seedDir;
    std::unique_ptr<TestDatabase> m_db;
};

// Runs the report once, then opens both amount cells of each listed account and compares the sums
// of the lines with the cells.
TEST_P(TrialBalanceBreakdownTest, EveryDebitAndCreditAddsUpToItsCell)
{
    TrialBalanceReport report;
    const TrialBalanceOptions runOptions = options();
    const PreparedReport prepared = report.execute(runOptions);
    Query &rows = prepared.rows;
    int accounts = 0;
    int withLines = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString account = rows.fieldByName(QStringLiteral("CLASSIFICACAO")).asString();
        const double debits = rows.fieldByName(QStringLiteral("VALOR_DEBITO")).asFloat();
        const double credits = rows.fieldByName(QStringLiteral("VALOR_CREDITO")).asFloat();
        SCOPED_TRACE(QStringLiteral("%1: %2 D, %3 C").arg(account).arg(debits).arg(credits).toStdString());
        for (const char *column : { "VALOR_DEBITO", "VALOR_CREDITO" }) {
            // The key reuses the run's options and the branch ids the report resolved, so the
            // lines are chosen under the same conditions as the cell.
            const AmountBreakdown breakdown = AmountBreakdown::read(TrialBalanceBreakdownKey::of(
                runOptions, prepared.header.branchIds, DrillKey { account, QString::fromLatin1(column) }));
            // Both sides are checked whichever column was opened: a breakdown opened from the
            // debit must also carry the credits, and the other way round. Comparing whole cents
            // avoids floating-point equality.
            EXPECT_EQ(ExactAmount::centsOf(breakdown.debitUnits()), cents(debits));
            EXPECT_EQ(ExactAmount::centsOf(breakdown.creditUnits()), cents(credits));
            // Counts openings, not accounts, so one account adds up to 2.
            withLines += breakdown.rows().empty() ? 0 : 1;
        }
        ++accounts;
    }
    // Guards against a loop that passes because it saw few or no rows.
    EXPECT_GT(accounts, 10);
    // With two openings per account, this asks for lines in more than half of them: 12 accounts
    // give 24 openings, of which at least 13 must have lines.
    EXPECT_GT(withLines, accounts) << "most accounts have lines in the period";
}

// The row's name becomes the test's suffix, so names in the table must be unique and limited to
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Demo, TrialBalanceBreakdownTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<BreakdownCase> &info) { return std::string(info.param.name); });

// The year-end closing falls in the period: leaving it out takes its lines out of what a debit of
// the revenue accounts opens to, as it takes them out of the cell.
TEST(TrialBalanceBreakdownClosing, LeavingTheClosingOutTakesItsLinesOut)
{
    // The block below destroys the database before the clock is cleared again at the end.
    EmbeddedDatabase::setServerClock([] { return kNow; });
    {
        TestDatabase db(Backend::Embedded);
        QSqlDatabase connection = db.connection();
        EmbeddedDatabase::seedDemoData(connection);
        TrialBalanceOptions options;
        CompanyChoice choice;
        options.company = choice.companies().front();
        options.branchText = choice.branchesOf(options.company.code).codes.join(u'\n');
        options.fromMonth = 12;
        options.fromYear = 2024;
        options.toMonth = 12;
        options.toYear = 2024;
        TrialBalanceReport report;
        const QList<qint64> branchIds = report.execute(options).header.branchIds;
        const DrillKey revenue { QStringLiteral("3"), QStringLiteral("VALOR_DEBITO") };
        // Read before the flag is changed, because both keys are built from the same options
        // object; only ignoreClosingEntries differs between the two.
        const AmountBreakdown with
            = AmountBreakdown::read(TrialBalanceBreakdownKey::of(options, branchIds, revenue));
        options.ignoreClosingEntries = true;
        const AmountBreakdown without
            = AmountBreakdown::read(TrialBalanceBreakdownKey::of(options, branchIds, revenue));
        // Fewer lines alone could come from dropping lines of no amount, so the debit sum must
        // fall as well.
        EXPECT_LT(without.rows().size(), with.rows().size());
        EXPECT_LT(without.debitUnits(), with.debitUnits()) << "the closing debits the revenues";
    }
    EmbeddedDatabase::setServerClock({});
}

// Checks the key alone, with options filled in by hand and no database created.
TEST(TrialBalanceBreakdownKeys, OnlyDebitsAndCreditsOpen)
{
    TrialBalanceOptions options;
    options.fromMonth = 1;
    options.fromYear = 2025;
    options.toMonth = 3;
    options.toYear = 2025;
    // Opening and current balance, a column name that merely resembles a debit, and an empty name
    // must all be refused with Error.
    for (const char *column : { "SALDO_ANTERIOR", "SALDO_ATUAL", "TOTAL_DEBITO", "" }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(TrialBalanceBreakdownKey::of(
                         options, { 0 }, DrillKey { QStringLiteral("1"), QString::fromLatin1(column) }),
            Error);
    }
    const AmountBreakdownKey key = TrialBalanceBreakdownKey::of(
        options, { 0, 7 }, DrillKey { QStringLiteral("1.1"), QStringLiteral("VALOR_CREDITO") });
    // Months widen to whole days: 1/2025 starts on 1 January and 3/2025 ends on 31 March, the last
    // day of the month.
    EXPECT_EQ(key.first, QDate(2025, 1, 1));
    EXPECT_EQ(key.last, QDate(2025, 3, 31));
    EXPECT_EQ(key.branchIds, (QList<qint64> { 0, 7 }));
    EXPECT_TRUE(key.inactiveAccounts) << "inactive accounts always count in their parents";
}

} // namespace

} // namespace mc::test
