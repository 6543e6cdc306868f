/*
 * Checks how monthly sums of accounts are added up along a chart of accounts, first on the C++
 * class and then through the SQL functions built for the same job. In C++ the accounts are added
 * in any order, each with optional figures and a listed flag, and rollUp then yields the rows
 * sorted by classification and code. In SQL one aggregate row of sums per account is joined to the
 * chart, rolled up and read back as a table. Amounts in the C++ tests are integers in
 * ten-thousandths, so 100000 stands for 10.00. Sums that leave the exact range must raise an error
 * naming account and date.
 */
#include "ChartRollup.h"
#include "EmbeddedDbFixture.h"
#include "FunctionError.h"

#include <QSqlQuery>

using namespace mc;

namespace {

// Builds a set of figures from pairs of slot and amount; slots not named stay zero. Slot k below
// ChartRollup::months lies k months before the base month, and the slots from there on hold the
// other figures. Callers must pass a slot that exists.
ChartRollup::Figures months(std::initializer_list<std::pair<std::size_t, std::int64_t>> values)
{
    ChartRollup::Figures sums {};
    for (const auto &[k, units] : values)
        sums[k] = units;
    return sums;
}

// A flat copy of a result row that owns its classification text, so it can be compared with
// literals. The defaulted operator== is what lets EXPECT_EQ compare whole vectors, including their
// order.
struct Row {
    std::int64_t code;
    std::string classification;
    std::int64_t baseMonth; // k = 0
    std::int64_t total;
    bool operator==(const Row &) const = default;
};

// Takes over just the base month and the total. A missing total becomes -1, a value no expected
// row holds, so a row without its total cannot pass unnoticed.
std::vector<Row> rows(const ChartRollup::Result &result)
{
    std::vector<Row> out;
    for (const ChartRollup::Rolled &row : result.rows)
        out.push_back(
            { row.code, std::string(result.classification(row)), row.sums[0], row.total.value_or(-1) });
    return out;
}

// A chart where "begins with" is not "is below": "1.10" begins with "1.1". Two accounts share "3";
// the accounts of "" and of "9" are not listed; "2" and "4" have no sums anywhere below them.
ChartRollup chart()
{
    ChartRollup chart;
    const auto ten = months({ { 0, 100000 }, { 11, 5000 } }); // 10.00 in the base month, 0.50 in the first
    // The accounts go in unsorted on purpose of the check: "1.1.05" comes before the accounts
    // above it, and code 32 before 31. The order of the expected rows must therefore come from
    // rollUp itself.
    chart.add("1.1.05", 15, &ten, true);
    chart.add("1", 1, nullptr, true);
    chart.add("1.10", 110, &ten, true);
    chart.add("1.1", 11, &ten, true);
    chart.add("2", 2, nullptr, true);
    chart.add("3", 32, &ten, true);
    chart.add("3", 31, nullptr, true);
    chart.add("", 99, &ten, false);
    // An unlisted account gets no row of its own, and as no listed classification is a prefix of
    // "9", its figures show up nowhere.
    chart.add("9", 9, &ten, false);
    chart.add("4", 4, nullptr, true);
    return chart;
}

TEST(ChartRollupTest, EachListedAccountTakesTheAccountsWhoseClassificationBeginsWithItsOwn)
{
    ChartRollup rollup = chart();
    // "1" has no figures of its own and takes those of 1.1, 1.1.05 and 1.10: 3 x 100000 in the
    // base month and 3 x 105000 in total. "1.1" reaches the same sums, one part being its own.
    // Code 31 has none either but shares "3" with 32, so both rows show the same figures. "2" and
    // "4" find no sums and are left out.
    const std::vector<Row> expected {
        { 1, "1", 300000, 315000 },
        { 11, "1.1", 300000, 315000 },
        { 15, "1.1.05", 100000, 105000 },
        { 110, "1.10", 100000, 105000 },
        { 31, "3", 100000, 105000 },
        { 32, "3", 100000, 105000 },
    };
    EXPECT_EQ(rows(rollup.rollUp(ChartRollup::Scope::BeginsWith, QStringLiteral("2024-06-01"))), expected);
}

TEST(ChartRollupTest, WithoutAllLevelsAnAccountTakesOnlyItsOwnClassification)
{
    ChartRollup rollup = chart();
    // "1" drops out because nothing is booked on exactly that classification, and "1.1" falls from
    // 300000 to its own 100000. Code 31 stays, since it still shares its classification with 32.
    const std::vector<Row> expected {
        { 11, "1.1", 100000, 105000 },
        { 15, "1.1.05", 100000, 105000 },
        { 110, "1.10", 100000, 105000 },
        { 31, "3", 100000, 105000 },
        { 32, "3", 100000, 105000 },
    };
    EXPECT_EQ(
        rows(rollup.rollUp(ChartRollup::Scope::SameClassification, QStringLiteral("2024-06-01"))), expected);
}

TEST(ChartRollupTest, SumsBeyondTheExactRangeNameTheListedAccountAndTheMonth)
{
    const auto big = months({ { 2, 600'000'000'000'000'000LL } }); // 60 trillion in April
    // Each month holds 40 trillion and is within the limit of 70 trillion; their total of 80
    // trillion is what exceeds it.
    const auto halfInTwoMonths
        = months({ { 0, 400'000'000'000'000'000LL }, { 1, 400'000'000'000'000'000LL } });
    // In the first case 1.1 and 1.2 bring 60 trillion each, and the 120 trillion arise in "1".
    // Slot 2 counted back from June is April, hence 01/04/2024. A total belongs to no single
    // month, so the second case carries the base month's date.
    const struct {
        const char *name;
        std::vector<std::pair<std::string, const ChartRollup::Figures *>> accounts;
        const char *message;
    } cases[] = {
        { "a month of the roll-up, dated by its month",
            { { "1", nullptr }, { "1.1", &big }, { "1.2", &big } },
            "Soma de valores fora da faixa exata de ±70.000.000.000.000,00 na conta 1 em 01/04/2024." },
        { "the total of the twelve months, dated by the base month", { { "1", &halfInTwoMonths } },
            "Soma de valores fora da faixa exata de ±70.000.000.000.000,00 na conta 1 em 01/06/2024." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRollup rollup;
        std::int64_t code = 1;
        // Just "1" is listed, so the error has to name the account whose row would show the sum
        // and not the ones that supplied the figures. It is added first and gets code 1, so code
        // and classification agree in the message.
        for (const auto &[classification, sums] : c.accounts)
            rollup.add(classification, code++, sums, classification == "1");
        try {
            rollup.rollUp(ChartRollup::Scope::BeginsWith, QStringLiteral("2024-06-01"));
            // Reached when rollUp returns normally. FAIL leaves the whole test, so the remaining
            // cases do not run after it.
            FAIL() << "no error";
        } catch (const FunctionError &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), QString::fromUtf8(c.message));
        }
    }
}

// The balance layout's figures ride beside the months, are rolled up and checked alike, and its
// rows take no total: twelve balances added up mean nothing and could leave the exact range.
TEST(ChartRollupTest, TheOtherFiguresRollUpBesideTheMonthsAndWithoutATotal)
{
    // 40 trillion in each of two months: their total would leave the exact range.
    const auto opening = months({ { 0, 400'000'000'000'000'000LL }, { 1, 400'000'000'000'000'000LL },
        { ChartRollup::months + 3, 12345 } });
    const auto other = months({ { 5, 7 }, { ChartRollup::months + 3, -20000 } });
    ChartRollup rollup;
    rollup.add("1", 1, nullptr, true);
    rollup.add("1.1", 11, &opening, false);
    rollup.add("1.2", 12, &other, false);
    const ChartRollup::Result result = rollup.rollUp(
        ChartRollup::Scope::BeginsWith, QStringLiteral("2024-06-01"), ChartRollup::Total::None);
    // An assertion rather than an expectation, because the lines below index rows[0]. The single
    // row is "1"; 1.1 and 1.2 are unlisted.
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].sums[0], 400'000'000'000'000'000LL);
    EXPECT_EQ(result.rows[0].sums[5], 7);
    // The extra slot is added with its sign: 12345 - 20000 gives -7655.
    EXPECT_EQ(result.rows[0].sums[ChartRollup::months + 3], 12345 - 20000);
    EXPECT_FALSE(result.rows[0].total.has_value());

    // A figure beyond the range is dated by the base month, not by a month of the window.
    const auto closing = months({ { ChartRollup::months + 3, 400'000'000'000'000'000LL } });
    // Leaving out the total does not switch off the check of single slots: 40 + 40 trillion in the
    // same extra slot is 80 trillion and must still raise the error.
    ChartRollup beyond;
    beyond.add("1", 1, nullptr, true);
    beyond.add("1.1", 11, &closing, false);
    beyond.add("1.2", 12, &closing, false);
    try {
        beyond.rollUp(ChartRollup::Scope::BeginsWith, QStringLiteral("2024-06-01"), ChartRollup::Total::None);
        FAIL() << "no error";
    } catch (const FunctionError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
            QStringLiteral(
                "Soma de valores fora da faixa exata de ±70.000.000.000.000,00 na conta 1 em 01/06/2024."));
    }
}

using ChartRollupSqlTest = EmbeddedDbFixture;

// Lines summed into the months of their accounts (SUM_BY_ACCOUNT_MONTH), the chart rolled up
// (ROLLUP_CHART) and read back (ROLLED_UP) in one statement, as the movement report does it. Base
// month June: a line of June is month 0, of July 2023 month 11, of January month 5.
const QString kStatement = QStringLiteral(
    "WITH C(CLASSIFICACAO, CODIGO, LISTADA) AS (VALUES ('1', 1, 1), ('1.1', 11, 1), ('1.10', 110, 1), "
    "('2', 2, 1), ('9', 9, 0), ('3', 3, 1)), "
    "L(CODIGO, VALOR, DATA) AS (VALUES (11, 0.005, '2024-06-05'), (11, 0.005, '2024-06-30'), "
    "(110, 1.1, '2023-07-01'), (110, NULL, '2024-03-01'), (9, 5, '2024-06-01'), (2, -0.3, '2024-01-02'), "
    "(2, 0.1, '2024-01-03'), (2, 0.2, '2024-01-31'), (NULL, 7, '2024-06-01')), "
    "M AS MATERIALIZED (SELECT SUM_BY_ACCOUNT_MONTH(VALOR, CODIGO, DATA, '2024-06-30') SOMAS FROM L), "
    "R AS MATERIALIZED (SELECT ROLLUP_CHART(C.CLASSIFICACAO, C.CODIGO, M.SOMAS, C.LISTADA, %1, '2024-06-01') "
    "N FROM M CROSS JOIN C) "
    "SELECT CODIGO, CLASSIFICACAO, MES_ATUAL, MES_11, MES_5, VALOR_TOTAL FROM ROLLED_UP((SELECT N FROM R)) "
    "ORDER BY CLASSIFICACAO, CODIGO");

// The argument put into the statement chooses the scope: 1 takes in all levels, 0 just the same
// classification. The run covers lines with a NULL amount or a NULL account, which add nothing:
// the 7 without an account appears in no row.
TEST_F(ChartRollupSqlTest, TheChartRolledUpInOneStatementComesBackInOrderRoundedOnce)
{
    QSqlDatabase db = open();
    QSqlQuery plan(db);
    ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + kStatement.arg(1)));
    // The fourth column of EXPLAIN QUERY PLAN holds the description of a step, and SQLite mentions
    // FOR ORDER BY there when it sorts into a temporary B-tree. Its absence shows that ROLLED_UP
    // already delivers the order the statement asks for.
    while (plan.next())
        EXPECT_FALSE(plan.value(3).toString().contains(QStringLiteral("FOR ORDER BY")))
            << "the rows are sorted again";
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(kStatement.arg(1)));
    QStringList got;
    // Each row is joined into one text in the order of the selected columns. Account 11 has 0.005
    // + 0.005 = 0.01 in June and takes 1.1 for July 2023 from 110, which makes 1.11. Account 2
    // keeps its row with zeros because it has lines, whereas 3 has none and gets no row.
    while (query.next()) {
        got << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toString(), query.value(4).toString(), query.value(5).toString());
    }
    // Two half cents make a cent; 0.1 + 0.2 - 0.3 is no amount; "1.10" is taken in by "1.1".
    EXPECT_EQ(got,
        QStringList({ QStringLiteral("1 1 0.01 1.1 0 1.11"), QStringLiteral("11 1.1 0.01 1.1 0 1.11"),
            QStringLiteral("110 1.10 0 1.1 0 1.1"), QStringLiteral("2 2 0 0 0 0") }));
    // Accounts 11, 110 and 2 have lines on their own classification, which makes the three rows.
    ASSERT_TRUE(query.exec(kStatement.arg(0)));
    int sameClassification = 0;
    while (query.next())
        ++sameClassification;
    EXPECT_EQ(sameClassification, 3) << "without all levels \"1\" has no sums of its own";
}

TEST_F(ChartRollupSqlTest, LinesThatCannotBeSummedNameTheirPlace)
{
    QSqlDatabase db = open();
    // The month index is the distance from the base month: for 2023-25-05 it is 12 x 1 + 6 - 25 =
    // -7, outside 0 to 11, and the date is quoted as written because it cannot be reformatted. Two
    // amounts of 6e13 pass singly but add up to 12e13, over the 7e13 limit. The last two cases
    // pass a plain number where a handle from an earlier step is expected.
    const struct {
        const char *name;
        const char *sql;
        const char *message;
    } cases[] = {
        { "a text amount", "SELECT SUM_BY_ACCOUNT_MONTH('12,50', 7, '2024-06-05', '2024-06-30')",
            "Valor não numérico na conta 7 em 05/06/2024: '12,50'." },
        { "the lines of one month beyond the range",
            "WITH L(X) AS (VALUES (6e13), (6e13)) SELECT SUM_BY_ACCOUNT_MONTH(X, 7, '2024-06-05', "
            "'2024-06-30') "
            "FROM L",
            "Soma de valores fora da faixa exata de ±70.000.000.000.000,00 na conta 7 em 05/06/2024." },
        { "a line whose month is no month", "SELECT SUM_BY_ACCOUNT_MONTH(1, 7, '2023-25-05', '2024-06-30')",
            "Mês fora dos doze do relatório na conta 7 em 2023-25-05: -7." },
        { "months that are not twelve sums", "SELECT ROLLUP_CHART('1', 7, X'00', 1, 1, '2024-06-01')",
            "ROLLUP_CHART: somas mensais inválidas na conta 7." },
        { "month sums that were never made", "SELECT ROLLUP_CHART('1', 7, 12345, 1, 1, '2024-06-01')",
            "ROLLUP_CHART: somas por conta 12345 inexistentes." },
        { "a roll-up that was never made", "SELECT * FROM ROLLED_UP(12345)",
            "ROLLED_UP: resultado 12345 inexistente" },
    };
    // All cases share one connection, so an error raised by one statement must leave it usable for
    // the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = errorOf(db, QString::fromUtf8(c.sql));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

} // namespace
