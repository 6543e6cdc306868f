// The report run against a reference computed in C++ from the same ledger: every cell of every row
// the shipped run opens, the row set and the order, for each named case and both layouts, on the
// embedded database and on a PostgreSQL server reached natively and through ODBC.

#include "DatabaseError.h"
#include "EmbeddedDatabase.h"
#include "MonthlyReport.h"
#include "ReferenceReport.h"
#include "StandardLedger.h"
#include "TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace mc::test {

namespace {

const QString kUserName = QStringLiteral("ANALISTA ");

// One named variation of defaults(): setUp changes only the options that differ, and serverDate is
// the day the database clock is set to. The name becomes part of the gtest test name, so it must
// be unique and hold only letters, digits and underscores. The default date lies after the twelve
// months that end in June 2024.
struct QueryCase {
    const char *name;
    std::function<void(ReportOptions &)> setUp;
    QDate serverDate = QDate(2024, 8, 15);
};

// Starts from company 1 with the head office, branch 0, and branches 1 and 2. The other choices
// keep the initialisers of ReportOptions, such as base month June 2024.
ReportOptions defaults()
{
    ReportOptions options;
    options.branchLines = { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") };
    return options;
}

// Built on first use and then shared. The test parameters hold positions in this vector, so it has
// to stay the same from the naming of the tests to their run.
const std::vector<QueryCase> &cases()
{
    static const std::vector<QueryCase> all = {
        { "RollUpAllLevels", [](ReportOptions &) {} },
        { "OwnPostingsOnly", [](ReportOptions &o) { o.allLevels = false; } },
        { "LevelCutAtTwo", [](ReportOptions &o) { o.level = 2; } },
        { "LevelCutAtOneOwnPostingsOnly",
            [](ReportOptions &o) {
                o.level = 1;
                o.allLevels = false;
            } },
        { "PrefixFilterListsParentWithPartOnly",
            [](ReportOptions &o) { o.classification = QStringLiteral("1.1"); } },
        { "PrefixFilterWithoutRollUp",
            [](ReportOptions &o) {
                o.classification = QStringLiteral("1.1");
                o.allLevels = false;
            } },
        { "EmptyPrefixFiltersNothing", [](ReportOptions &o) { o.classification = QString(); } },
        { "InactiveAccountsLetIn", [](ReportOptions &o) { o.inactiveAccounts = true; } },
        { "ClosingEntriesLeftOut", [](ReportOptions &o) { o.ignoreClosingEntries = true; } },
        { "ClosingEntriesLeftOutOwnPostings",
            [](ReportOptions &o) {
                o.ignoreClosingEntries = true;
                o.allLevels = false;
            } },
        { "CurrentMonthIsBaseMonth", [](ReportOptions &o) { o.blankCurrentMonth = true; },
            QDate(2024, 6, 10) },
        { "CurrentMonthInsideWindow", [](ReportOptions &o) { o.blankCurrentMonth = true; },
            QDate(2024, 3, 5) },
        { "CurrentMonthOutsideWindow", [](ReportOptions &o) { o.blankCurrentMonth = true; },
            QDate(2024, 8, 15) },
        { "CurrentMonthNotBlankedWithoutFlag", [](ReportOptions &) {}, QDate(2024, 6, 10) },
        { "HeadOfficeLeftOut",
            [](ReportOptions &o) {
                // Assigning replaces the default list, so branch 0 is no longer in it.
                o.branchLines = { QStringLiteral("1"), QStringLiteral("2") };
            } },
        { "HeadOfficeOnly", [](ReportOptions &o) { o.branchLines = { QStringLiteral("0") }; } },
        { "AffiliatedCompany",
            [](ReportOptions &o) {
                o.company = 2;
                o.branchLines = { QStringLiteral("3") };
            } },
        { "AffiliatedBranchFromHeadOffice", [](ReportOptions &o) { o.branchLines << QStringLiteral("3"); } },
        { "AccountsWithoutMovementShown", [](ReportOptions &o) { o.hideWithoutMovement = false; } },
        { "OnlyBlankBranchLinesShown",
            [](ReportOptions &o) {
                // Both lines are empty once trimmed: the memo holds lines but names no branch.
                o.branchLines = { QStringLiteral("  "), QString() };
                o.hideWithoutMovement = false;
            } },
        { "OnlyBlankBranchLinesHidden",
            [](ReportOptions &o) {
                o.branchLines = { QStringLiteral("  "), QString() };
            } },
        { "EmptyChart",
            [](ReportOptions &o) {
                o.company = 5;
                o.branchLines = { QStringLiteral("0") };
                o.hideWithoutMovement = false;
            } },
        { "CompanyWithoutEntries",
            [](ReportOptions &o) {
                o.company = 4;
                o.branchLines = { QStringLiteral("0") };
                o.hideWithoutMovement = false;
            } },
        { "SameBranchTwice",
            [](ReportOptions &o) {
                // The first two lines name the same branch once the blanks are trimmed, so this is
                // a repeated branch and not three different ones.
                o.branchLines = { QStringLiteral("1"), QStringLiteral(" 1 "), QStringLiteral("0") };
            } },
        { "BaseMonthJanuary",
            [](ReportOptions &o) {
                // A window that ends in January 2024 starts in February 2023, so eleven of its
                // twelve months fall in the year before.
                o.month = 1;
                o.year = 2024;
            } },
        { "BaseMonthJanuaryBlanked",
            [](ReportOptions &o) {
                // The server date of 1 December 2023 is inside the window but not in the base
                // year, so the month to blank has to be found across the change of year.
                o.month = 1;
                o.year = 2024;
                o.blankCurrentMonth = true;
            },
            QDate(2023, 12, 1) },
    };
    return all;
}

// Carries the position of the case and not the case itself; name, set-up and date are looked up in
// cases() when they are needed.
struct QueryCaseParam {
    std::size_t index;
    bool balance;
    Backend backend;
};

// gtest finds this overload by argument-dependent lookup and uses it to describe the parameter in
// its messages, instead of dumping the bytes of the struct.
void PrintTo(const QueryCaseParam &param, std::ostream *os)
{
    *os << cases().at(param.index).name << (param.balance ? " (Saldo)" : " (Movimento)") << " on "
        << backendName(param.backend);
}

// Joins the cells of one fetched row for failure messages. Null is written out, so it can be told
// from an empty text: 1, null and 5 give "1 | null | 5".
std::string rowText(const Query &query, int row)
{
    std::string text;
    for (int i = 0; i < query.fieldCount(); ++i) {
        const QVariant value = query.fieldAt(row, i).value();
        text += (i ? " | " : "") + (value.isNull() ? std::string("null") : value.toString().toStdString());
    }
    return text;
}

// Gives each test its own database filled with the standard ledger. The same m_data feeds the
// inserts and the reference, so both sides start from equal figures.
class ReportQueries : public ::testing::TestWithParam<QueryCaseParam> {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp before m_db exists. gtest then passes over the test body but still
        // calls TearDown.
        if (const auto reason = TestDatabase::unavailable(GetParam().backend))
            GTEST_SKIP() << *reason;
        m_db = std::make_unique<TestDatabase>(GetParam().backend);
        const QString batch = m_data.insertStatements().join(QStringLiteral(";\n"));
        // The embedded database gets one statement per call; the servers get the whole ledger as
        // one text, joined by semicolons.
        if (GetParam().backend == Backend::Embedded) {
            for (const QString &statement : m_data.insertStatements())
                m_db->exec(statement);
        } else {
            m_db->exec(batch);
        }
        EmbeddedDatabase::setUserName(kUserName);
    }
    void TearDown() override
    {
        // Null after a skip. The clock has to be put back while the connection still exists, so
        // this comes before the reset.
        if (m_db)
            m_db->setServerClock(QDateTime());
        m_db.reset();
        EmbeddedDatabase::setUserName(QStringLiteral("KORVA"));
    }

    LedgerData m_data = standardLedger();
    std::unique_ptr<TestDatabase> m_db;
};

// Runs the report and the reference on the same options and date, then compares from the outside
// in: column count, column names, row count, cells. The counts are asserted because the loops
// after them index by the expected sizes; names and cells are only expected, so one run reports
// every difference.
TEST_P(ReportQueries, EveryCellMatchesTheReference)
{
    const QueryCase &testCase = cases().at(GetParam().index);
    ReportOptions options = defaults();
    testCase.setUp(options);
    // Set after the case's own changes, so the layout always comes from the parameter.
    options.balanceLayout = GetParam().balance;
    const QDate serverDate = testCase.serverDate;
    m_db->setServerClock(QDateTime(serverDate, QTime(10, 30)));

    const ReferenceReport reference(m_data, options, serverDate, m_db->userName());
    const QStringList columns
        = options.balanceLayout ? reference.balanceColumns() : reference.movementColumns();
    const std::vector<ExpectedRow> expected
        = options.balanceLayout ? reference.balanceRows() : reference.movementRows();

    MonthlyReport report;
    Query *query = nullptr;
    // Handlers are tried in order, so the one that can also print the failing statement comes
    // first. FAIL() returns from the test, which means query is set once the code below is
    // reached.
    try {
        const PreparedReport prepared = report.execute(options.runOptions());
        EXPECT_EQ(prepared.report.layout().name(),
            options.balanceLayout ? QStringLiteral("ppRelatorioSaldo") : QStringLiteral("ppRelatorio"));
        // The pointer is used after prepared has gone out of scope, so rows has to refer to a
        // query that lives outside it; report is declared before the try block and stays alive.
        query = &prepared.rows;
    } catch (const DatabaseError &error) {
        FAIL() << error.message().toStdString() << "\n" << error.statement().toStdString();
    } catch (const Error &error) {
        FAIL() << error.message().toStdString();
    }
    // The row count below covers fetched rows only, so all of them have to be read first.
    query->fetchAll();
    const std::string statement = query->sqlText().toStdString();

    ASSERT_EQ(query->fieldCount(), columns.size()) << statement;
    // Databases differ in the case of the names they report, PostgreSQL folding unquoted ones to
    // lower case, so the name is raised before it is compared.
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(query->fieldName(i).toUpper().toStdString(), columns.at(i).toStdString()) << "column " << i;

    ASSERT_EQ(std::size_t(query->fetchedRowCount()), expected.size())
        << "row count differs; first row: "
        << (query->fetchedRowCount() ? rowText(*query, 0) : std::string("none"));
    for (std::size_t row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < columns.size(); ++column) {
            // An empty text means that the cell matches; otherwise it says what differs.
            const std::string problem
                = expected[row].cells[std::size_t(column)].mismatch(query->fieldAt(int(row), column).value());
            EXPECT_TRUE(problem.empty()) << "row " << row << " (" << rowText(*query, int(row)) << "), column "
                                         << columns.at(column).toStdString() << ": " << problem;
        }
    }
}

// Crosses each backend with each case and both layouts, so a new entry in cases() adds six tests.
std::vector<QueryCaseParam> allParams()
{
    std::vector<QueryCaseParam> params;
    for (const Backend backend : { Backend::Embedded, Backend::Postgresql, Backend::Odbc }) {
        for (std::size_t i = 0; i < cases().size(); ++i) {
            params.push_back({ i, false, backend });
            params.push_back({ i, true, backend });
        }
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportQueries, ::testing::ValuesIn(allParams()),
    [](const ::testing::TestParamInfo<QueryCaseParam> &info) {
        return std::string(cases().at(info.param.index).name)
            + (info.param.balance ? "_Saldo_" : "_Movimento_") + backendName(info.param.backend);
    });

} // namespace

} // namespace mc::test
