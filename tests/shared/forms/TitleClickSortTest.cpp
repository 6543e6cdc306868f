/*
 * Pins how TitleClickSort::sorted rewrites the lines of a select when a column title is clicked.
 * Marker comments in the text show where the generated clauses begin, and a click swaps the old
 * sort for one on the quoted field. The table covers where a marker counts and how names are
 * quoted; the last test covers a repeated click.
 */
#include "TitleClickSort.h"

#include <gtest/gtest.h>

using mc::TitleClickSort;

namespace {

// Both markers must be defined above the table, since its rows copy them while this file's globals
// are initialised in order.
const QString where = QStringLiteral("/* Clausula WHERE */");
const QString orderBy = QStringLiteral("/* Clausula ORDER BY */");

struct SortCase {
    const char *name;
    QStringList lines;
    QString field;
    QStringList expected;
};

class TitleClickSortCases : public ::testing::TestWithParam<SortCase> { };

TEST_P(TitleClickSortCases, LeavesTheExpectedLines)
{
    const SortCase &c = GetParam();
    EXPECT_EQ(TitleClickSort::sorted(c.lines, c.field), c.expected);
}

const SortCase sortCases[] = {
    { "FirstClickAppendsBothMarkersAndTheSortLine", { "select codigo, nome", "from conta" }, "NOME",
        { "select codigo, nome", "from conta", where, orderBy, "ORDER BY \"NOME\"" } },
    { "SecondClickReplacesTheSortAndKeepsTheWhereMarker",
        { "select codigo, nome", "from conta", where, orderBy, "ORDER BY \"NOME\"" }, "CODIGO",
        { "select codigo, nome", "from conta", where, orderBy, "ORDER BY \"CODIGO\"" } },
    { "FilterAfterTheWhereMarkerSurvives",
        { "select * from (select codigo from conta)", where, "WHERE codigo like '1%'", orderBy,
            "ORDER BY \"X\"" },
        "codigo",
        { "select * from (select codigo from conta)", where, "WHERE codigo like '1%'", orderBy,
            "ORDER BY \"codigo\"" } },
    { "EverythingFromTheLastOrderByMarkerIsReplaced",
        { "select a", orderBy, "ORDER BY a", orderBy, "ORDER BY b", "-- trailing" }, "C",
        { "select a", orderBy, "ORDER BY a", orderBy, "ORDER BY \"C\"" } },
    { "MarkerOnTheFirstLineCountsAsNone", { orderBy + " select a from t" }, "A",
        { orderBy + " select a from t", where, orderBy, "ORDER BY \"A\"" } },
    { "MarkerInsideALineIsFound", { "select a from t", "  /* Clausula ORDER BY */ order by 1" }, "A",
        { "select a from t", orderBy, "ORDER BY \"A\"" } },
    { "DoubleQuoteInTheFieldNameIsDoubled", { "select 1 \"Raz\"\"ao\" from dual" }, "Raz\"ao",
        { "select 1 \"Raz\"\"ao\" from dual", where, orderBy, "ORDER BY \"Raz\"\"ao\"" } },
    { "AccentedAliasIsKeptAsWritten", { "select nome \"Razão Social\" from empresa" }, "Razão Social",
        { "select nome \"Razão Social\" from empresa", where, orderBy, "ORDER BY \"Razão Social\"" } },
    { "LowerCaseMarkerTextIsNotTheMarker", { "select a from t", "/* clausula order by */" }, "A",
        { "select a from t", "/* clausula order by */", where, orderBy, "ORDER BY \"A\"" } },
};

INSTANTIATE_TEST_SUITE_P(Lines, TitleClickSortCases, ::testing::ValuesIn(sortCases),
    [](const ::testing::TestParamInfo<SortCase> &info) { return std::string(info.param.name); });

// The first call leaves the ORDER BY marker at index 2, so the second replaces the last two lines
// with equal ones instead of adding more.
TEST(TitleClickSort, ClickingTheSameTitleTwiceGivesTheSameText)
{
    const QStringList once = TitleClickSort::sorted({ "select a from t" }, "A");
    EXPECT_EQ(TitleClickSort::sorted(once, "A"), once);
}

} // namespace
