// The movement and balance queries against a reference computed in C++ from the same ledger:
// every cell of every row, the row set and the order, for each named case and both layouts.

#include "DatabaseError.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "ReferenceReport.h"
#include "ReportQueryBinder.h"
#include "StandardLedger.h"

#include <functional>

namespace mc::test {

namespace {

const QString kUserName = QStringLiteral("ANALISTA ");

struct QueryCase
{
    const char *name;
    std::function<void(ReportOptions &)> setUp;
    QDate serverDate = QDate(2024, 8, 15);
};

ReportOptions defaults()
{
    ReportOptions options;
    options.branchLines = { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") };
    return options;
}

const std::vector<QueryCase> &cases()
{
    static const std::vector<QueryCase> all = {
        { "RollUpAllLevels", [](ReportOptions &) {} },
        { "OwnPostingsOnly", [](ReportOptions &o) { o.todosNiveis = false; } },
        { "LevelCutAtTwo", [](ReportOptions &o) { o.nivel = 2; } },
        { "LevelCutAtOneOwnPostingsOnly", [](ReportOptions &o) { o.nivel = 1; o.todosNiveis = false; } },
        { "PrefixFilterListsParentWithPartOnly", [](ReportOptions &o) { o.classificacao = QStringLiteral("1.1"); } },
        { "PrefixFilterWithoutRollUp", [](ReportOptions &o) { o.classificacao = QStringLiteral("1.1"); o.todosNiveis = false; } },
        { "EmptyPrefixFiltersNothing", [](ReportOptions &o) { o.classificacao = QString(); } },
        { "InactiveAccountsLetIn", [](ReportOptions &o) { o.contasInativas = true; } },
        { "ClosingEntriesLeftOut", [](ReportOptions &o) { o.desconsiderarEncerramento = true; } },
        { "ClosingEntriesLeftOutOwnPostings", [](ReportOptions &o) { o.desconsiderarEncerramento = true; o.todosNiveis = false; } },
        { "CurrentMonthIsBaseMonth", [](ReportOptions &o) { o.naoRelacionarMesAtual = true; }, QDate(2024, 6, 10) },
        { "CurrentMonthInsideWindow", [](ReportOptions &o) { o.naoRelacionarMesAtual = true; }, QDate(2024, 3, 5) },
        { "CurrentMonthOutsideWindow", [](ReportOptions &o) { o.naoRelacionarMesAtual = true; }, QDate(2024, 8, 15) },
        { "CurrentMonthNotBlankedWithoutFlag", [](ReportOptions &) {}, QDate(2024, 6, 10) },
        { "HeadOfficeLeftOut", [](ReportOptions &o) { o.branchLines = { QStringLiteral("1"), QStringLiteral("2") }; } },
        { "HeadOfficeOnly", [](ReportOptions &o) { o.branchLines = { QStringLiteral("0") }; } },
        { "AffiliatedCompany", [](ReportOptions &o) { o.company = 2; o.branchLines = { QStringLiteral("3") }; } },
        { "AffiliatedBranchFromHeadOffice", [](ReportOptions &o) { o.branchLines << QStringLiteral("3"); } },
        { "AccountsWithoutMovementShown", [](ReportOptions &o) { o.ocultarSemMovimento = false; } },
        { "OnlyBlankBranchLinesShown",
          [](ReportOptions &o) { o.branchLines = { QStringLiteral("  "), QString() }; o.ocultarSemMovimento = false; } },
        { "OnlyBlankBranchLinesHidden", [](ReportOptions &o) { o.branchLines = { QStringLiteral("  "), QString() }; } },
        { "EmptyChart", [](ReportOptions &o) { o.company = 5; o.branchLines = { QStringLiteral("0") }; o.ocultarSemMovimento = false; } },
        { "CompanyWithoutEntries",
          [](ReportOptions &o) { o.company = 4; o.branchLines = { QStringLiteral("0") }; o.ocultarSemMovimento = false; } },
        { "SameBranchTwice", [](ReportOptions &o) { o.branchLines = { QStringLiteral("1"), QStringLiteral(" 1 "), QStringLiteral("0") }; } },
        { "BaseMonthJanuary", [](ReportOptions &o) { o.month = 1; o.year = 2024; } },
        { "BaseMonthJanuaryBlanked", [](ReportOptions &o) { o.month = 1; o.year = 2024; o.naoRelacionarMesAtual = true; },
          QDate(2023, 12, 1) },
    };
    return all;
}

struct QueryCaseParam
{
    std::size_t index;
    bool balance;
};

void PrintTo(const QueryCaseParam &param, std::ostream *os)
{
    *os << cases().at(param.index).name << (param.balance ? " (Saldo)" : " (Movimento)");
}

std::string rowText(const Query &query, int row)
{
    std::string text;
    for (int i = 0; i < query.fieldCount(); ++i) {
        const QVariant value = query.fieldAt(row, i).value();
        text += (i ? " | " : "") + (value.isNull() ? std::string("null") : value.toString().toStdString());
    }
    return text;
}

class ReportQueries : public EmbeddedFixture, public ::testing::WithParamInterface<QueryCaseParam>
{
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        for (const QString &statement : m_data.insertStatements())
            exec(statement);
        EmbeddedDatabase::setUserName(kUserName);
    }
    void TearDown() override
    {
        EmbeddedDatabase::setServerClock({});
        EmbeddedDatabase::setUserName(QStringLiteral("KORVA"));
        EmbeddedFixture::TearDown();
    }

    LedgerData m_data = standardLedger();
};

TEST_P(ReportQueries, EveryCellMatchesTheReference)
{
    const QueryCase &testCase = cases().at(GetParam().index);
    ReportOptions options = defaults();
    testCase.setUp(options);
    options.balanceLayout = GetParam().balance;
    const QDate serverDate = testCase.serverDate;
    EmbeddedDatabase::setServerClock([serverDate] { return QDateTime(serverDate, QTime(10, 30)); });

    const ReferenceReport reference(m_data, options, serverDate, kUserName);
    const QStringList columns = options.balanceLayout ? reference.balanceColumns() : reference.movementColumns();
    const std::vector<ExpectedRow> expected = options.balanceLayout ? reference.balanceRows() : reference.movementRows();

    ReportQueryBinder binder(options);
    std::unique_ptr<Query> query;
    try {
        query = binder.open();
    } catch (const DatabaseError &error) {
        FAIL() << error.message().toStdString() << "\n" << error.statement().toStdString();
    }
    EXPECT_EQ(binder.headOffice(), reference.headOffice());
    query->fetchAll();
    const std::string statement = query->sqlText().toStdString();

    ASSERT_EQ(query->fieldCount(), columns.size()) << statement;
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(query->fieldName(i).toUpper().toStdString(), columns.at(i).toStdString()) << "column " << i;

    ASSERT_EQ(std::size_t(query->fetchedRowCount()), expected.size())
            << "row count differs; first row: " << (query->fetchedRowCount() ? rowText(*query, 0) : std::string("none"));
    for (std::size_t row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < columns.size(); ++column) {
            const std::string problem = expected[row].cells[std::size_t(column)].mismatch(query->fieldAt(int(row), column).value());
            EXPECT_TRUE(problem.empty()) << "row " << row << " (" << rowText(*query, int(row)) << "), column "
                                         << columns.at(column).toStdString() << ": " << problem;
        }
    }
}

std::vector<QueryCaseParam> allParams()
{
    std::vector<QueryCaseParam> params;
    for (std::size_t i = 0; i < cases().size(); ++i) {
        params.push_back({ i, false });
        params.push_back({ i, true });
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportQueries, ::testing::ValuesIn(allParams()),
                         [](const ::testing::TestParamInfo<QueryCaseParam> &info) {
                             return std::string(cases().at(info.param.index).name)
                                    + (info.param.balance ? "_Saldo" : "_Movimento");
                         });

} // namespace

} // namespace mc::test
