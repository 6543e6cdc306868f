/*
 * Tests three sets of rules behind a selection grid: which columns it shows and offers for
 * searching, which rows count as chosen, and how a cell is coloured. The column plan is computed
 * from field names alone. The row tests tick a SEL column in a query with cached updates, then
 * read the chosen codes or names back, so the query has to be open first. The colours follow from
 * the current row, the panel and the active flag.
 */
#include "CellColors.h"
#include "Error.h"
#include "LookupDatabase.h"
#include "Query.h"
#include "SelectionGridPlan.h"
#include "SelectionResults.h"

#include <gtest/gtest.h>

using namespace mc;

namespace {

struct PlanCase {
    const char *name;
    QStringList fields;
    QString ativo;
    bool multi;
    QList<bool> visible;
    QStringList searchColumns;
    int activeField;
    bool fit;
};

class SelectionGridPlanTest : public ::testing::TestWithParam<PlanCase> { };

TEST_P(SelectionGridPlanTest, LaysTheFieldsOnTheGrid)
{
    const PlanCase &c = GetParam();
    const SelectionGridPlan plan(c.fields, c.ativo, c.multi);
    QList<bool> visible;
    for (int i = 0; i < c.fields.size(); ++i)
        visible << plan.isFieldVisible(i);
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(plan.searchColumns(), c.searchColumns);
    EXPECT_EQ(plan.activeField(), c.activeField);
    EXPECT_EQ(plan.fitsColumnsToContents(), c.fit);
}

QStringList numbered(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("C%1").arg(i);
    return names;
}

QList<bool> shown(int visible, int hidden)
{
    QList<bool> flags(visible, true);
    flags << QList<bool>(hidden, false);
    return flags;
}

// The field name is upper-cased before it is compared with ativo, so a field ativo matches ATIVO
// but not the reverse. When the active field is found, the last column is hidden, wherever the
// active one stands; RAZAO is then hidden yet still searchable. The tenth column besides SEL is
// hidden too. Columns fit their contents from four on, counting SEL but not the active one: SEL,
// A, B, C.
INSTANTIATE_TEST_SUITE_P(Layouts, SelectionGridPlanTest,
    ::testing::Values(PlanCase { "SingleTwoColumns", { "CODIGO", "RAZAO" }, "", false, { true, true },
                          { "CODIGO", "RAZAO" }, -1, false },
        PlanCase { "MultiWithActiveLast", { "SEL", "CODIGO", "RAZAO", "ATIVO" }, "ATIVO", true,
            { true, true, true, false }, { "CODIGO", "RAZAO" }, 3, false },
        PlanCase { "ActiveNotLastHidesTheLastColumnInstead", { "SEL", "ativo", "CODIGO", "RAZAO" }, "ATIVO",
            true, { true, true, true, false }, { "CODIGO", "RAZAO" }, 1, false },
        PlanCase { "NameWrittenInLowerCaseByTheCallerMatchesNothing", { "CODIGO", "ATIVO" }, "ativo", false,
            { true, true }, { "CODIGO", "ATIVO" }, -1, false },
        PlanCase { "FourColumnsBesidesActiveFit", { "SEL", "A", "B", "C", "ATIVO" }, "ATIVO", true,
            { true, true, true, true, false }, { "A", "B", "C" }, 4, true },
        PlanCase {
            "SingleTenColumnsTheTenthHidden", numbered(10), "", false, shown(9, 1), numbered(10), -1, true },
        PlanCase { "MultiElevenColumnsTheLastHidden", QStringList { "SEL" } + numbered(10), "", true,
            shown(10, 1), numbered(10), -1, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SelectionGridPlanFailureTest, MoreColumnsThanTheGridHolds)
{
    // SEL does not count towards the limit: ten other columns are accepted, eleven are not.
    EXPECT_THROW(SelectionGridPlan(numbered(11), "", false), Error);
    EXPECT_THROW(SelectionGridPlan(QStringList { "SEL" } + numbered(11), "", true), Error);
}

TEST(SelectionGridPlanFailureTest, MultiSelectionWithoutSelInFront)
{
    EXPECT_THROW(SelectionGridPlan(QStringList({ "CODIGO", "RAZAO" }), "", true), Error);
    EXPECT_THROW(SelectionGridPlan(QStringList({ "CODIGO", "SEL" }), "", true), Error);
    EXPECT_THROW(SelectionGridPlan(QStringList(), "", true), Error);
}

class SelectionResultsTest : public ::testing::Test {
protected:
    void open(const QString &where)
    {
        // Cached updates keep the ticks inside the query; SEL is a constant in the statement, so
        // there is no table column to write them to.
        m_query.setCachedUpdates(true);
        m_query.setSqlText("select 0 as SEL, CODIGO, RAZAO from UNIDADE " + where + " order by CODIGO");
        m_query.open();
        m_query.fetchAll();
    }
    void tick(int row) { m_query.setValueAt(row, 0, 1); }
    LookupDatabase m_db;
    Query m_query;
};

TEST_F(SelectionResultsTest, TickedRowsInQueryOrderNeverWritten)
{
    const QString before = m_db.checksum();
    open("where CODIGO between 10 and 50");
    // The range gives rows 0 to 4 for codes 10 to 50, so row 3 is 40 and row 1 is 20; the result
    // follows the rows, not the order of ticking.
    tick(3);
    tick(1);
    EXPECT_EQ(SelectionResults::ticked(m_query, 0, 1), QStringList({ "20", "40" }));
    EXPECT_EQ(
        SelectionResults::ticked(m_query, 0, 2), QStringList({ "Distribuidora D'Ângelo", "Loja_Centro" }));
    EXPECT_EQ(m_db.checksum(), before);
}

TEST_F(SelectionResultsTest, NothingTickedGivesAnEmptyList)
{
    open("where CODIGO between 10 and 50");
    EXPECT_TRUE(SelectionResults::ticked(m_query, 0, 1).isEmpty());
}

TEST_F(SelectionResultsTest, OnlyRowCountsUnticked)
{
    open("where CODIGO = 50");
    // A single row is taken as chosen without a tick. Its name is null, so the list holds one
    // empty entry instead of being empty.
    EXPECT_EQ(SelectionResults::ticked(m_query, 0, 2), QStringList({ QString() }));
}

TEST_F(SelectionResultsTest, TickAllUntickAllInvert)
{
    open("");
    // Of eight rows only code 0 is ticked, so inverting leaves the other seven.
    tick(0);
    SelectionResults::applyToAll(m_query, 0, SelectionResults::TickAction::Invert);
    EXPECT_EQ(
        SelectionResults::ticked(m_query, 0, 1), QStringList({ "10", "20", "30", "40", "50", "60", "70" }));
    SelectionResults::applyToAll(m_query, 0, SelectionResults::TickAction::Untick);
    EXPECT_TRUE(SelectionResults::ticked(m_query, 0, 1).isEmpty());
    SelectionResults::applyToAll(m_query, 0, SelectionResults::TickAction::Tick);
    EXPECT_EQ(SelectionResults::ticked(m_query, 0, 1).size(), 8);
}

TEST_F(SelectionResultsTest, ReopeningDropsTheTicks)
{
    open("");
    SelectionResults::applyToAll(m_query, 0, SelectionResults::TickAction::Tick);
    // Closing discards the cached ticks, and opening reads SEL as 0 again.
    m_query.close();
    m_query.open();
    EXPECT_TRUE(SelectionResults::ticked(m_query, 0, 1).isEmpty());
}

TEST_F(SelectionResultsTest, CurrentRowOrAnEmptyText)
{
    open("");
    EXPECT_EQ(SelectionResults::current(m_query, 2, 1), QStringList({ "20" }));
    // Having no current row still gives one entry, with empty text.
    EXPECT_EQ(SelectionResults::current(m_query, -1, 1), QStringList({ QString() }));
}

struct ColorCase {
    const char *name;
    bool current;
    bool panel;
    QString ativo;
    QColor text;
    QColor background;
};

class CellColorsTest : public ::testing::TestWithParam<ColorCase> { };

TEST_P(CellColorsTest, PicksTheColours)
{
    const CellColors colors = CellColors::of(GetParam().current, GetParam().panel, GetParam().ativo);
    EXPECT_EQ(colors.text, GetParam().text);
    EXPECT_EQ(colors.background, GetParam().background);
}

// The current row wins over an inactive flag. Elsewhere, with the panel on, 1 gives black while 0
// and an empty flag give red; without the panel the flag is ignored. The default QColor is invalid
// and stands for no background of its own.
INSTANTIATE_TEST_SUITE_P(Rows, CellColorsTest,
    ::testing::Values(ColorCase { "CurrentRow", true, true, "0", Qt::white, QColor(0x0A, 0x24, 0x6A) },
        ColorCase { "ActiveRow", false, true, "1", Qt::black, QColor() },
        ColorCase { "InactiveRow", false, true, "0", Qt::red, QColor() },
        ColorCase { "RowWithoutFlag", false, true, "", Qt::red, QColor() },
        ColorCase { "InactiveWithoutPanel", false, false, "0", Qt::black, QColor() }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
