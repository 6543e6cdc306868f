#include "SearchLineEditor.h"
#include "SearchQueryComposer.h"

#include <gtest/gtest.h>

using mc::CaseMode;
using mc::SearchLineEditor;
using mc::SearchQueryComposer;

namespace {

const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");
const QString statement = QStringLiteral("select CODIGO, RAZAO from UNIDADE");

// The starting point of most tests: the statement wrapped as a subquery, with both markers after
// it and nothing between them.
QStringList wrapped()
{
    return SearchQueryComposer::wrappedLayoutA(statement);
}

TEST(SearchLineEditorTest, FirstSearchPutsTheFilterBetweenTheMarkers)
{
    const QStringList lines = SearchLineEditor::withFilter(wrapped(), "WHERE \"RAZAO\" = 'a' ");
    const QStringList expected { "SELECT * FROM (", statement, ")", W, "WHERE \"RAZAO\" = 'a' ", O };
    EXPECT_EQ(lines, expected);
}

TEST(SearchLineEditorTest, SecondSearchReplacesTheFilter)
{
    QStringList lines = SearchLineEditor::withFilter(wrapped(), "WHERE \"RAZAO\" = 'a' ");
    // Whatever stands between the markers is dropped before the new filter goes in, so repeated
    // searches do not pile up conditions.
    lines = SearchLineEditor::withFilter(lines, "WHERE \"CODIGO\" = 'b' ");
    const QStringList expected { "SELECT * FROM (", statement, ")", W, "WHERE \"CODIGO\" = 'b' ", O };
    EXPECT_EQ(lines, expected);
}

TEST(SearchLineEditorTest, SortAfterSearchKeepsTheFilterInSevenLines)
{
    QStringList lines = SearchLineEditor::withFilter(wrapped(), "WHERE \"RAZAO\" = 'a' ");
    // Adding the filter has moved the second marker from index 4 to 5, so its place must be looked
    // up again; the order then becomes the line at index 6.
    lines = SearchLineEditor::withSort(lines, "CODIGO");
    const QStringList expected { "SELECT * FROM (", statement, ")", W, "WHERE \"RAZAO\" = 'a' ", O,
        "ORDER BY \"CODIGO\"" };
    EXPECT_EQ(lines, expected);
}

TEST(SearchLineEditorTest, SearchAfterSortKeepsTheOrder)
{
    QStringList lines = SearchLineEditor::withSort(wrapped(), "CODIGO");
    lines = SearchLineEditor::withFilter(lines, "WHERE \"RAZAO\" = 'a' ");
    lines = SearchLineEditor::withFilter(lines, "WHERE \"RAZAO\" = 'b' ");
    const QStringList expected { "SELECT * FROM (", statement, ")", W, "WHERE \"RAZAO\" = 'b' ", O,
        "ORDER BY \"CODIGO\"" };
    EXPECT_EQ(lines, expected);
}

TEST(SearchLineEditorTest, SortReplacesTheInitialOrderAndRepeatsAscending)
{
    // The wrapper starts with an order by RAZAO. The first sort replaces it, and sorting by CODIGO
    // again gives the same single line, with no DESC.
    QStringList lines = SearchQueryComposer::wrappedLayoutA(statement, "RAZAO");
    lines = SearchLineEditor::withSort(lines, "CODIGO");
    lines = SearchLineEditor::withSort(lines, "CODIGO");
    const QStringList expected { "SELECT * FROM (", statement, ")", W, O, "ORDER BY \"CODIGO\"" };
    EXPECT_EQ(lines, expected);
}

TEST(SearchLineEditorTest, MarkerTextTypedInsideTheLiteralIsNoMarker)
{
    const QString typed = W + QStringLiteral(" ") + O + QStringLiteral(" it's");
    QStringList lines = SearchLineEditor::withFilter(wrapped(),
        SearchQueryComposer::filterLine(CaseMode::Exact, "RAZAO", "Contendo", typed, mc::SqlDialect::Oracle));
    lines = SearchLineEditor::withSort(lines, "CODIGO");
    lines = SearchLineEditor::withFilter(lines, "WHERE \"RAZAO\" = 'c' ");
    const QStringList expected { "SELECT * FROM (", statement, ")", W, "WHERE \"RAZAO\" = 'c' ", O,
        "ORDER BY \"CODIGO\"" };
    EXPECT_EQ(lines, expected);
}

TEST(SearchLineEditorTest, MarkerTextInAQuotedColumnNameIsNoMarker)
{
    EXPECT_FALSE(SearchLineEditor::holdsMarker("Upper(\"/* Clausula WHERE */\")", W));
    // The doubled apostrophe in 'a''b' does not end the literal. It closes after the b, so the
    // marker that follows stands outside the quotes and counts.
    EXPECT_TRUE(SearchLineEditor::holdsMarker("x = 'a''b' /* Clausula WHERE */", W));
}

TEST(SearchLineEditorTest, MarkerOnLineZeroCountsAsNone)
{
    // With no marker after line 0, both indexes are 0: nothing is removed and the marker and the
    // filter go in front, as the line list has no place of its own for them.
    const QStringList lines { W + QStringLiteral(" select 1"), "from dual" };
    EXPECT_EQ(SearchLineEditor::lastLineWith(lines, W), 0);
    const QStringList expected { W, "F", W + QStringLiteral(" select 1"), "from dual" };
    EXPECT_EQ(SearchLineEditor::withFilter(lines, "F"), expected);
}

TEST(SearchLineEditorTest, LastMarkerWins)
{
    const QStringList lines { "a", W, "b", W, "c", O, "d", O };
    EXPECT_EQ(SearchLineEditor::lastLineWith(lines, W), 3);
    EXPECT_EQ(SearchLineEditor::lastLineWith(lines, O), 7);
}

} // namespace
