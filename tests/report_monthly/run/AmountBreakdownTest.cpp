/*
 * Checks that each printed amount of the monthly report opens to posting lines that add up to it.
 * The parameterized test seeds demo data under a fixed clock, runs the report, generates its pages
 * and reads a breakdown for each drill cell, comparing cents and the debit or credit letter with
 * the page. Further tests cover columns that must be refused, a preview kept open across a later
 * run, and the text form of amounts. The clock is set through static calls, so it has to be in
 * place before seeding and is cleared afterwards.
 */
#include "AmountBreakdown.h"
#include "CompanyChoice.h"
#include "DrillCells.h"
#include "EmbeddedDatabase.h"
#include "Error.h"
#include "MonthlyBreakdownKey.h"
#include "MonthlyReport.h"
#include "ServerCopy.h"
#include "TestDatabase.h"

#include <QSqlError>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace mc::test {

namespace {

// The demo data is written up to this day; the base month of the runs is its month, so leaving
// the current month out has something to leave out, and the window holds a year-end closing.
const QDateTime kNow(QDate(2025, 3, 14), QTime(10, 30));

// One run of the report: the database it uses and the options it sets. The rows of kCases fill the
// fields by position, and five of them in a row are bool, so a field added or moved here compiles
// silently with the old rows.
struct BreakdownCase {
    const char *name;
    Backend backend;
    bool balance;
    bool allLevels;
    bool ignoreClosingEntries;
    bool blankCurrentMonth;
    bool inactiveAccounts;
    const char *classification; // null: no filter
};

// Each option is on in some cases and off in others, and both layouts run on both databases. The
// server cases are skipped where that database is unavailable.
const BreakdownCase kCases[] = {
    { "MovementAllLevels", Backend::Embedded, false, true, false, false, false, nullptr },
    { "MovementOwnPostingsClosingLeftOut", Backend::Embedded, false, false, true, false, false, nullptr },
    { "MovementCurrentMonthLeftOutFiltered", Backend::Embedded, false, true, false, true, true, "1.1" },
    { "BalanceAllLevels", Backend::Embedded, true, true, false, false, false, nullptr },
    { "BalanceOwnAccountsCurrentMonthLeftOut", Backend::Embedded, true, false, false, true, true, nullptr },
    { "BalanceFilteredClosingLeftOut", Backend::Embedded, true, true, true, false, false, "2" },
    { "ServerMovementAllLevels", Backend::Postgresql, false, true, true, false, false, nullptr },
    { "ServerBalanceAllLevels", Backend::Postgresql, true, true, false, true, false, nullptr },
};

// "1.234,56" in cents; -1 when the text is not an amount.
std::int64_t printedCents(QStringView text)
{
    // Separators are dropped without looking at their place, so the result is in cents only
    // because the text has two decimals: "1.234,56" becomes 123456. A minus sign counts as
    // unreadable, since the report prints the side as a separate letter.
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
        else if (c != u'.' && c != u',')
            return -1;
    }
    // Text without digits fails the conversion and also gives -1, which no absolute amount can
    // equal, so an unreadable cell fails the comparison.
    bool ok = false;
    const qint64 cents = digits.toLongLong(&ok);
    return ok ? cents : -1;
}

// The element printing the sign letter of an amount element.
QString indicatorOf(const QString &amountElement)
{
    // The F goes before a closing s: "ppDBMES_1s" gives "ppDBMES_1Fs", while "ppDBMES_1" gives
    // "ppDBMES_1F".
    if (amountElement.endsWith(u's'))
        return amountElement.chopped(1) + QStringLiteral("Fs");
    return amountElement + u'F';
}

class AmountBreakdownTest : public ::testing::TestWithParam<BreakdownCase> {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp before m_db exists, and GoogleTest still calls TearDown, which is
        // why that tests the pointer.
        if (const auto reason = TestDatabase::unavailable(GetParam().backend))
            GTEST_SKIP() << *reason;
        // Must come before the seeding, because the demo data is written up to the day this clock
        // tells.
        EmbeddedDatabase::setServerClock([] { return kNow; });
        m_db = std::make_unique<TestDatabase>(GetParam().backend);
        QSqlDatabase connection = m_db->connection();
        if (GetParam().backend == Backend::Embedded) {
            EmbeddedDatabase::seedDemoData(connection);
        } else {
            // The server gets the demo data as the demo host gives it: seeded into a file, copied.
            const QString file = m_seedDir.filePath(QStringLiteral("demo.db"));
            {
                // The inner block ends the life of this connection object before removeDatabase is
                // called; Qt warns about a connection still in use otherwise. Closing it first
                // also completes the file before it is copied.
                QSqlDatabase seed
                    = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("semente"));
                seed.setDatabaseName(file);
                ASSERT_TRUE(seed.open()) << seed.lastError().text().toStdString();
                EmbeddedDatabase::create(seed);
                EmbeddedDatabase::seedDemoData(seed);
                seed.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("semente"));
            ServerCopy::copyEmbedded(file, connection);
        }
        m_db->setServerClock(kNow);
    }
    void TearDown() override
    {
        if (m_db)
            m_db->setServerClock(QDateTime());
        EmbeddedDatabase::setServerClock({});
        m_db.reset();
    }

    MonthlyReportOptions options() const
    {
        const BreakdownCase &c = GetParam();
        MonthlyReportOptions o;
        CompanyChoice choice;
        // The company is taken from the list that the application offers, so the run gets its
        // caption and registrations too. A missing company 1 is reported by the check after the
        // loop, which does not stop the test.
        for (const ReportCompany &company : choice.companies()) {
            if (company.code == 1)
                o.company = company;
        }
        EXPECT_EQ(o.company.code, 1);
        // Asks for all the branches offered for company 1, one code per line, the form in which
        // the report takes its branch list.
        o.branchText = choice.branchesOf(1).codes.join(u'\n');
        o.month = kNow.date().month();
        o.year = kNow.date().year();
        o.layout = c.balance ? MonthlyLayout::Balance : MonthlyLayout::Movement;
        o.allLevels = c.allLevels;
        o.ignoreClosingEntries = c.ignoreClosingEntries;
        o.blankCurrentMonth = c.blankCurrentMonth;
        o.inactiveAccounts = c.inactiveAccounts;
        o.filterClassification = c.classification != nullptr;
        o.classification = c.classification ? QString::fromLatin1(c.classification) : QString();
        return o;
    }

    QTemporaryDir m_seedDir;
    std::unique_ptr<TestDatabase> m_db;
};

// Every amount of the report, opened as the preview opens it, lists lines that add up to the
// amount printed, to the cent, with the printed side.
TEST_P(AmountBreakdownTest, EveryAmountCellAddsUpToThePrintedAmount)
{
    MonthlyReport report;
    const MonthlyReportOptions runOptions = options();
    const PreparedReport prepared = report.execute(runOptions);
    const auto document = prepared.report.generate();

    // The three counters guard against a test that passes by looking at nothing: cells opened,
    // amounts seen on the pages, and cells that had at least one line.
    int checked = 0;
    int printedAmounts = 0;
    int withLines = 0;
    for (int page = 0; page < document->pageCount(); ++page) {
        const ReportPage &source = document->page(page);
        // Sign letters by element and line.
        std::map<std::pair<QString, int>, QString> indicators;
        // The sign letters of the whole page are collected first, so that looking one up does not
        // depend on whether it is printed before or after its amount.
        for (const ReportPrimitive &item : source.items()) {
            if (item.kind != PrimitiveKind::Text)
                continue;
            const QString &name = document->elementName(item.element);
            // Tops are rounded to tenths of a millimetre to make an exact map key: 41.26 becomes
            // 413. An amount finds its letter only if both round to the same number.
            const int line = qRound(item.y * 10);
            // The F test has to come first: "ppDBMES_1F" also starts with "ppDBMES_" and would
            // otherwise be counted as an amount.
            if (name.contains(QStringLiteral("F")) && name.startsWith(QStringLiteral("ppDB")))
                indicators[{ name, line }] = source.text(item).toString();
            else if (name.startsWith(QStringLiteral("ppDBMES_")) || name == QStringLiteral("ppDBVALOR_TOTAL"))
                ++printedAmounts;
        }
        const DrillCells cells(*document, page);
        for (const DrillCell &cell : cells.cells()) {
            const ReportPrimitive &item = source.items()[cell.item];
            const QString shown = source.text(item).toString();
            SCOPED_TRACE(QStringLiteral("page %1, %2 %3: %4")
                             .arg(page + 1)
                             .arg(cell.key.row, cell.key.column, shown)
                             .toStdString());
            // The key takes the branch ids that this run resolved, together with its options, so
            // the lines are read for the same selection as the printed page.
            const AmountBreakdown breakdown = AmountBreakdown::read(
                MonthlyBreakdownKey::of(runOptions, prepared.header.branchIds, cell.key));
            const std::int64_t cents = breakdown.totalCents();
            EXPECT_EQ(std::abs(cents), printedCents(shown)) << breakdown.totalText().toStdString();
            const auto indicator
                = indicators.find({ indicatorOf(document->elementName(item.element)), qRound(item.y * 10) });
            const QString side = indicator == indicators.end() ? QString() : indicator->second;
            // A positive total is a debit and a negative one a credit. For zero the balance layout
            // prints no letter, which matches the empty side of a missing element, while the
            // movement layout prints "_".
            const QString expectedSide = cents > 0 ? QStringLiteral("D")
                : cents < 0                        ? QStringLiteral("C")
                : GetParam().balance               ? QString()
                                                   : QStringLiteral("_");
            EXPECT_EQ(side, expectedSide);
            ++checked;
            withLines += breakdown.rows().empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(checked, printedAmounts) << "every printed amount is a drill cell";
    EXPECT_GT(checked, 100);
    // With 400 cells checked, more than 100 must have lines; empty breakdowns match zero amounts
    // and would prove little.
    EXPECT_GT(withLines, checked / 4) << "the cells are not all empty";
}

// The case name becomes the end of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Demo, AmountBreakdownTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<BreakdownCase> &info) { return std::string(info.param.name); });

TEST(AmountBreakdownKeys, ColumnsWithoutBreakdownAreRefused)
{
    struct Case {
        const char *name;
        int layout;
        const char *column;
    };
    // The row and branch used with these columns are the ones the next test reads lines for, so
    // the refusal comes from the column and layout. VALOR_TOTAL is refused here only for the
    // balance layout.
    const Case cases[] = {
        { "a month beyond the window", 0, "MES_12" },
        { "month zero by number", 0, "MES_0" },
        { "a sign letter", 0, "MES_1F" },
        { "the total of the balance layout, which has none", 1, "VALOR_TOTAL" },
        { "nothing", 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MonthlyReportOptions options;
        options.layout = c.layout == 0 ? MonthlyLayout::Movement : MonthlyLayout::Balance;
        EXPECT_THROW(MonthlyBreakdownKey::of(
                         options, { 0 }, DrillKey { QStringLiteral("1"), QString::fromLatin1(c.column) }),
            Error);
    }
}

// A preview stays open while the user runs the report again on other branches: its amounts must
// still open to the lines of its own run, not to whatever branches the session holds by then.
TEST(AmountBreakdownRuns, ALaterRunOnOtherBranchesLeavesAnEarlierPreviewsLinesAsTheyWere)
{
    EmbeddedDatabase::setServerClock([] { return kNow; });
    TestDatabase db(Backend::Embedded);
    QSqlDatabase connection = db.connection();
    EmbeddedDatabase::seedDemoData(connection);
    db.setServerClock(kNow);
    MonthlyReportOptions options;
    CompanyChoice choice;
    for (const ReportCompany &company : choice.companies()) {
        if (company.code == 1)
            options.company = company;
    }
    options.month = kNow.date().month();
    options.year = kNow.date().year();
    const DrillKey total { QStringLiteral("1"), QStringLiteral("VALOR_TOTAL") };

    MonthlyReport runA;
    options.branchText = QStringLiteral("0");
    // A copy, because options is changed for the second run while the first run's keys must keep
    // their own values.
    const MonthlyReportOptions optionsA = options;
    const QList<qint64> branchesA = runA.execute(optionsA).header.branchIds;
    const AmountBreakdown beforeB
        = AmountBreakdown::read(MonthlyBreakdownKey::of(optionsA, branchesA, total));

    MonthlyReport runB;
    options.branchText = QStringLiteral("1");
    const QList<qint64> branchesB = runB.execute(options).header.branchIds;
    // Run B's lines are read between the two readings of run A, so whatever B leaves in the
    // session is in place when A's lines are read again.
    const AmountBreakdown linesB = AmountBreakdown::read(MonthlyBreakdownKey::of(options, branchesB, total));
    const AmountBreakdown afterB = AmountBreakdown::read(MonthlyBreakdownKey::of(optionsA, branchesA, total));

    EXPECT_EQ(branchesA, QList<qint64> { 0 });
    // Without rows on both sides the comparisons below could hold without showing anything.
    ASSERT_FALSE(beforeB.rows().empty());
    ASSERT_FALSE(linesB.rows().empty());
    EXPECT_NE(beforeB.rows(), linesB.rows()) << "the two runs list different lines";
    EXPECT_EQ(afterB.rows(), beforeB.rows());
    const int branchColumn = 2;
    for (const QVariantList &row : afterB.rows())
        EXPECT_EQ(row.at(branchColumn).toLongLong(), 0) << "only the head office's lines";
    EmbeddedDatabase::setServerClock({});
}

TEST(AmountBreakdownText, AmountsAndTotalsPrintAsTheReportPrintsThem)
{
    struct Case {
        std::int64_t units;
        const char *text;
    };
    // The input is in ten-thousandths, so 12345600 is 1234.56 and 50 is 0.005. The neighbours 49
    // and 50 fix the rounding limit, and a negative amount rounded to a cent keeps its minus sign.
    const Case cases[] = {
        { 12345600, "1.234,56" },
        { -12345600, "-1.234,56" },
        { 50, "0,01" }, // half a cent rounds away from zero
        { -50, "-0,01" },
        { 49, "0,00" },
        { 0, "0,00" },
        { 1000000000000, "100.000.000,00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AmountBreakdown::amountText(c.units), QString::fromLatin1(c.text));
    }
}

} // namespace

} // namespace mc::test
