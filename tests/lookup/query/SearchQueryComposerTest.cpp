/*
 * Compares the SQL text the composer builds with exact expected strings, blanks included, and
 * opens no database. The parts are tested alone first: the comparison, the column expression and
 * the case mapping of the typed text. The filter line then joins them, and there the dialect
 * starts to matter for empty text. The remaining tests fix the order of the lines in the two
 * wrapped layouts, the active-state clause and the sort line.
 */
#include "SearchQueryComposer.h"
#include "Error.h"

#include <gtest/gtest.h>

using mc::CaseMode;
using mc::SearchQueryComposer;

namespace {

struct PredicadoCase {
    const char *name;
    QString operador;
    QString valor;
    QString expected;
};

class PredicadoTest : public ::testing::TestWithParam<PredicadoCase> { };

// Contendo, Iniciado and Finalizado turn into LIKE with percent signs on both sides, after or
// before the text; the other operators are copied as they stand. Each result ends in a blank.
TEST_P(PredicadoTest, BuildsTheComparison)
{
    EXPECT_EQ(SearchQueryComposer::predicate(GetParam().operador, GetParam().valor), GetParam().expected);
}

// The value is trimmed on the outside only and each single quote is doubled: x' OR '1'='1 has four
// quotes and gets eight, so it stays one literal. Percent signs and underscores are not escaped,
// so 100%_x still works as a pattern.
INSTANTIATE_TEST_SUITE_P(Operators, PredicadoTest,
    ::testing::Values(PredicadoCase { "Contendo", "Contendo", "abc", "LIKE '%abc%' " },
        PredicadoCase { "Iniciado", "Iniciado", "abc", "LIKE 'abc%' " },
        PredicadoCase { "Finalizado", "Finalizado", "abc", "LIKE '%abc' " },
        PredicadoCase { "Equal", "=", "10", "= '10' " }, PredicadoCase { "Less", "<", "10", "< '10' " },
        PredicadoCase { "LessOrEqual", "<=", "10", "<= '10' " },
        PredicadoCase { "Greater", ">", "10", "> '10' " },
        PredicadoCase { "GreaterOrEqual", ">=", "10", ">= '10' " },
        PredicadoCase { "Different", "<>", "10", "<> '10' " },
        PredicadoCase { "EmptyContendoMatchesAnyText", "Contendo", "", "LIKE '%%' " },
        PredicadoCase { "EmptyEqualIsAnEmptyLiteral", "=", "", "= '' " },
        PredicadoCase { "BlanksAndControlsAroundAreDropped", "Iniciado", " \t ab c\r\n ", "LIKE 'ab c%' " },
        PredicadoCase { "SingleQuoteIsDoubled", "Contendo", "D'Ângelo", "LIKE '%D''Ângelo%' " },
        PredicadoCase { "QuoteAttemptStaysInTheLiteral", "=", "x' OR '1'='1", "= 'x'' OR ''1''=''1' " },
        PredicadoCase { "LikeWildcardsStayAsTyped", "Contendo", "100%_x", "LIKE '%100%_x%' " },
        PredicadoCase { "ColonsAndSemicolonsStayAsTyped", "Iniciado", "a:b; drop", "LIKE 'a:b; drop%' " },
        PredicadoCase { "CommentMarkersStayAsTyped", "Contendo", "/* Clausula WHERE */ --",
            "LIKE '%/* Clausula WHERE */ --%' " }),
    [](const auto &info) { return std::string(info.param.name); });

struct CaseModeCase {
    const char *name;
    CaseMode mode;
    QString field;
    QString typed;
    QString expression;
    QString value;
};

class CaseModeTest : public ::testing::TestWithParam<CaseModeCase> { };

TEST_P(CaseModeTest, MapsColumnAndValue)
{
    const CaseModeCase &c = GetParam();
    EXPECT_EQ(SearchQueryComposer::columnExpression(c.mode, c.field), c.expression);
    EXPECT_EQ(SearchQueryComposer::caseMappedValue(c.mode, c.typed), c.value);
}

// Only unaccented letters change case, so ação Zé becomes AçãO Zé. Exact mode also keeps the outer
// blanks, since trimming is left to the comparison. Column names are quoted in each mode and an
// inner double quote is doubled: a"b becomes "a""b".
INSTANTIATE_TEST_SUITE_P(Modes, CaseModeTest,
    ::testing::Values(
        CaseModeCase { "Upper", CaseMode::Upper, "RAZAO", "ação Zé", "Upper(\"RAZAO\")", "AçãO Zé" },
        CaseModeCase { "Lower", CaseMode::Lower, "RAZAO", "AÇÃO Zé", "Lower(\"RAZAO\")", "aÇÃo zé" },
        CaseModeCase { "Identical", CaseMode::Exact, "RAZAO", " AçÃo ", "\"RAZAO\"", " AçÃo " },
        CaseModeCase { "AccentedAlias", CaseMode::Exact, "Razão Social", "x", "\"Razão Social\"", "x" },
        CaseModeCase { "AliasWithDoubleQuote", CaseMode::Upper, "a\"b", "x", "Upper(\"a\"\"b\")", "X" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SearchQueryComposerTest, FilterLineJoinsColumnAndComparison)
{
    // Both steps show in the result: d'ân becomes D'âN by case mapping, then loses its blanks and
    // has its quote doubled.
    EXPECT_EQ(SearchQueryComposer::filterLine(
                  CaseMode::Upper, "Razão Social", "Contendo", "  d'ân ", mc::SqlDialect::Oracle),
        QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%D''âN%' "));
    EXPECT_EQ(SearchQueryComposer::filterLine(CaseMode::Exact, "CODIGO", ">=", "20", mc::SqlDialect::Sqlite),
        QStringLiteral("WHERE \"CODIGO\" >= '20' "));
}

// The production server reads '' as null; the embedded database must not compare with an empty
// string instead, or an empty search with <> or > would list every row.
TEST(SearchQueryComposerTest, EmptyTextIsComparedAsNullOutsideTheProductionDialect)
{
    // Comparing with NULL by =, <> or > is true for no row. Blank text counts as empty, as the tab
    // case shows, while LIKE keeps its pattern: an empty Iniciado gives '%'.
    const struct {
        const char *name;
        QString operador;
        QString typed;
        mc::SqlDialect dialect;
        QString expected;
    } cases[] = {
        { "productionKeepsTheEmptyLiteral", "<>", "", mc::SqlDialect::Oracle, "WHERE \"A\" <> '' " },
        { "embeddedDifferent", "<>", "", mc::SqlDialect::Sqlite, "WHERE \"A\" <> NULL " },
        { "embeddedBlankGreater", ">", " \t ", mc::SqlDialect::Sqlite, "WHERE \"A\" > NULL " },
        { "embeddedEqual", "=", "", mc::SqlDialect::Sqlite, "WHERE \"A\" = NULL " },
        { "embeddedTextStaysALiteral", ">=", " x ", mc::SqlDialect::Sqlite, "WHERE \"A\" >= 'x' " },
        { "embeddedEmptyLikeStaysAPattern", "Iniciado", "", mc::SqlDialect::Sqlite, "WHERE \"A\" LIKE '%' " },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchQueryComposer::filterLine(CaseMode::Exact, "A", c.operador, c.typed, c.dialect),
            c.expected);
    }
}

TEST(SearchQueryComposerTest, LayoutAWrapsTheStatementUnchanged)
{
    // The line break inside the statement does not split it: it stays one entry, so the WHERE
    // marker is at index 3 for a statement of any length.
    const QString sql = QStringLiteral("select CODIGO,\n RAZAO from UNIDADE");
    const QStringList lines = SearchQueryComposer::wrappedLayoutA(sql);
    const QStringList expected { "SELECT * FROM (", sql, ")", "/* Clausula WHERE */",
        "/* Clausula ORDER BY */" };
    EXPECT_EQ(lines, expected);
}

TEST(SearchQueryComposerTest, LayoutAAddsTheInitialOrderForAnOrderField)
{
    const QStringList lines = SearchQueryComposer::wrappedLayoutA("select 1 as X", "  Razão Social ");
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(5), QStringLiteral("ORDER BY \"Razão Social\""));
    // A blank order field counts as none and leaves the five basic lines.
    EXPECT_EQ(SearchQueryComposer::wrappedLayoutA("select 1 as X", " \t").size(), 5);
}

TEST(SearchQueryComposerTest, LayoutBAliasesTheDerivedTable)
{
    const QStringList expected { "SELECT T.*  FROM (", "select 0 as SEL", ") T ", "/* Clausula WHERE */",
        "/* Clausula ORDER BY */" };
    EXPECT_EQ(SearchQueryComposer::wrappedLayoutB("select 0 as SEL"), expected);
}

// One tick compares the flag with 1 or 0, two need no condition and none is an error. The leading
// AND means a WHERE must already stand before the clause.
TEST(SearchQueryComposerTest, ActiveStateClauseFollowsTheTicks)
{
    EXPECT_EQ(
        SearchQueryComposer::activeStateClause("ATIVO", true, false), QStringLiteral(" AND ATIVO = 1 "));
    EXPECT_EQ(
        SearchQueryComposer::activeStateClause("ATIVO", false, true), QStringLiteral(" AND ATIVO = 0 "));
    EXPECT_EQ(SearchQueryComposer::activeStateClause("ATIVO", true, true), QString());
    EXPECT_THROW(SearchQueryComposer::activeStateClause("ATIVO", false, false), mc::Error);
}

TEST(SearchQueryComposerTest, SortLineQuotesAndDoublesQuotes)
{
    EXPECT_EQ(SearchQueryComposer::sortLine("Razão Social"), QStringLiteral("ORDER BY \"Razão Social\""));
    EXPECT_EQ(SearchQueryComposer::sortLine("a\"b"), QStringLiteral("ORDER BY \"a\"\"b\""));
}

} // namespace
