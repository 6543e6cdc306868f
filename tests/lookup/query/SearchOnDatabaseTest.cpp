/*
 * Runs composed search statements on an embedded database and compares the rows that come back.
 * The main path wraps a statement between marker comments, opens it, puts a WHERE line and
 * sometimes an ORDER BY line into the query's own text, and opens it again. Filter lines depend on
 * the query's dialect, so a Query exists before they are built. A second path binds the typed text
 * to a :WordSearch parameter instead of writing it into the statement. Checksums taken before and
 * after show that a search leaves the data alone.
 */
#include "DatabaseError.h"
#include "Error.h"
#include "LookupDatabase.h"
#include "ParameterSearch.h"
#include "Query.h"
#include "SearchLineEditor.h"
#include "SearchQueryComposer.h"

#include <gtest/gtest.h>

using namespace mc;

namespace {

const QString branches
    = QStringLiteral("select CODIGO, RAZAO as \"Razão Social\", CIDADE, ATIVO from UNIDADE");
const QString razao = QStringLiteral("Razão Social");

// Reads one column from the first row to the end and leaves the query past its last row. No rows
// give an empty list, while a null field still gives an entry with empty text.
QStringList column(Query &query, int index)
{
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values << query.field(index).asString();
    return values;
}

class SearchOnDatabaseTest : public ::testing::Test {
protected:
    // Opens the branch statement wrapped and ordered by code, then filtered as a search would.
    QStringList search(CaseMode mode, const QString &field, const QString &operador, const QString &typed)
    {
        Query query;
        // The order field adds a final ORDER BY line, so codes come back ascending and the
        // expected lists can be compared in order.
        query.setSql(SearchQueryComposer::wrappedLayoutA(branches, "CODIGO"));
        query.open();
        query.setSql(SearchLineEditor::withFilter(
            query.sql(), SearchQueryComposer::filterLine(mode, field, operador, typed, query.dialect())));
        query.open();
        return column(query, 0);
    }

    LookupDatabase m_db;
};

struct FilterCase {
    const char *name;
    CaseMode mode;
    QString field;
    QString operador;
    QString typed;
    QStringList codes;
};

class FilterOnDatabaseTest : public SearchOnDatabaseTest,
                             public ::testing::WithParamInterface<FilterCase> { };

TEST_P(FilterOnDatabaseTest, FindsTheDocumentedRowsAndChangesNothing)
{
    const FilterCase &c = GetParam();
    const QString before = m_db.checksum();
    EXPECT_EQ(search(c.mode, c.field, c.operador, c.typed), c.codes);
    EXPECT_EQ(m_db.checksum(), before);
}

// Upper mode folds only a to z in the typed text: ção becomes çãO, which does not match the
// upper-cased name of row 30, though Exact mode finds that row. Typed wildcards keep working:
// after trimming, Loja_Centro% matches both Loja_Centro and LojaXCentro. An empty Contendo becomes
// LIKE '%%', which passes every name but the null one of row 50. The case names become test names,
// so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(TypedTexts, FilterOnDatabaseTest,
    ::testing::Values(
        FilterCase { "UpperModeFindsAnyCase", CaseMode::Upper, razao, "Contendo", "loja", { "40", "60" } },
        FilterCase {
            "UpperModeKeepsTypedAccentsLowerSoFindsNothing", CaseMode::Upper, razao, "Contendo", "ção", {} },
        FilterCase { "IdenticalFindsTheExactSpelling", CaseMode::Exact, razao, "Contendo", "ção", { "30" } },
        FilterCase { "LowerMode", CaseMode::Lower, razao, "Finalizado", "LTDA", { "10" } },
        FilterCase { "SingleQuoteNarrowsTheSearch", CaseMode::Upper, razao, "Contendo", "d'Â", { "20" } },
        FilterCase { "QuoteInjectionIsJustText", CaseMode::Exact, razao, "=", "x' or '1'='1", {} },
        FilterCase { "PercentKeepsItsLikeMeaning", CaseMode::Exact, razao, "Contendo", "0%n", { "30" } },
        FilterCase { "UnderscoreKeepsItsLikeMeaning", CaseMode::Exact, razao, "Iniciado", "  Loja_Centro ",
            { "40", "60" } },
        FilterCase { "ColonSemicolonAndMarkerText", CaseMode::Exact, razao, "Contendo",
            "Centro: norte; /* Clausula WHERE */", { "60" } },
        FilterCase { "CommentAndKeywordsAreJustText", CaseMode::Upper, razao, "Contendo",
            "-- drop table filial", { "70" } },
        // Pasted text may carry a NUL, which would end the statement inside the literal.
        FilterCase { "NulInTheTypedTextIsDropped", CaseMode::Exact, razao, "Iniciado",
            QStringLiteral("Lo") + QChar(0) + QStringLiteral("ja"), { "40", "60" } },
        FilterCase { "EmptyPatternMatchesEveryNonNullRow", CaseMode::Upper, razao, "Contendo", "",
            { "0", "10", "20", "30", "40", "60", "70" } },
        FilterCase { "EmptyEqualMatchesNothing", CaseMode::Upper, razao, "=", "  ", {} },
        // The production server reads '' as null: no comparison with an empty text lets a row through.
        FilterCase { "EmptyNotEqualMatchesNothing", CaseMode::Upper, razao, "<>", "", {} },
        FilterCase { "BlankGreaterMatchesNothing", CaseMode::Exact, razao, ">", "   ", {} },
        FilterCase { "EmptyGreaterOrEqualMatchesNothing", CaseMode::Lower, razao, ">=", "", {} },
        FilterCase { "EmptyLessThanANumberMatchesNothing", CaseMode::Exact, "CODIGO", "<", "", {} },
        FilterCase {
            "BlankLessOrEqualThanANumberMatchesNothing", CaseMode::Exact, "CODIGO", "<=", " \t", {} },
        FilterCase {
            "NumberComparedThroughConversion", CaseMode::Exact, "CODIGO", ">=", "50", { "50", "60", "70" } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchOnDatabaseTest, AliasWithADoubleQuoteNeverBreaksOutOfItsIdentifier)
{
    // The embedded database's driver reports the alias Có"d as Cód, which is no column of the
    // derived table: the search fails as for any unknown column and changes nothing.
    const QString before = m_db.checksum();
    Query query;
    query.setSql(SearchQueryComposer::wrappedLayoutA("select CODIGO as \"Có\"\"d\" from UNIDADE"));
    query.open();
    // The filter and the sort use the name the driver reports after opening, not the alias written
    // in the statement.
    const QString reported = query.fieldName(0);
    QStringList lines = SearchLineEditor::withFilter(
        query.sql(), SearchQueryComposer::filterLine(CaseMode::Exact, reported, ">", "40", query.dialect()));
    query.setSql(SearchLineEditor::withSort(lines, reported));
    EXPECT_THROW(query.open(), DatabaseError);
    EXPECT_EQ(m_db.checksum(), before);
}

TEST_F(SearchOnDatabaseTest, AccentedAliasIsSearchedAndSorted)
{
    Query query;
    query.setSql(SearchQueryComposer::wrappedLayoutA(branches));
    query.open();
    ASSERT_EQ(query.fieldName(1), razao);
    const QStringList lines = SearchLineEditor::withFilter(query.sql(),
        SearchQueryComposer::filterLine(CaseMode::Upper, razao, "Iniciado", "loja", query.dialect()));
    // Layout A was built without an order field, so this sort alone decides the order: LojaXCentro
    // (60) comes before Loja_Centro (40) because X has a lower character code than the underscore.
    query.setSql(SearchLineEditor::withSort(lines, razao));
    query.open();
    EXPECT_EQ(column(query, 0), QStringList({ "60", "40" }));
}

TEST_F(SearchOnDatabaseTest, EmptySearchColumnFailsAndKeepsTheFailedFilter)
{
    Query query;
    query.setSql(SearchQueryComposer::wrappedLayoutA(branches));
    query.open();
    const QString line
        = SearchQueryComposer::filterLine(CaseMode::Upper, QString(), "Contendo", "a", query.dialect());
    query.setSql(SearchLineEditor::withFilter(query.sql(), line));
    EXPECT_THROW(query.open(), DatabaseError);
    EXPECT_FALSE(query.isActive());
    // Layout A puts its opening line, the statement, the closing bracket and the WHERE marker at 0
    // to 3, so the filter lands at 4. The failed open has not changed the text.
    EXPECT_EQ(query.sql().at(4), line);
}

TEST_F(SearchOnDatabaseTest, MarkerSortOrdersAscendingAndKeepsTheFilter)
{
    Query query;
    query.setSql(SearchQueryComposer::wrappedLayoutA(branches));
    query.setSql(SearchLineEditor::withFilter(query.sql(),
        SearchQueryComposer::filterLine(CaseMode::Exact, "CIDADE", "=", "Natal", query.dialect())));
    query.setSql(SearchLineEditor::withSort(query.sql(), razao));
    query.open();
    // A null sorts first on the embedded database; the production server puts it last.
    EXPECT_EQ(
        column(query, 1), QStringList({ "", "LojaXCentro: norte; /* Clausula WHERE */", "Loja_Centro" }));
}

TEST_F(SearchOnDatabaseTest, ActiveStateClauseContinuesTheFilter)
{
    const QString multi = QStringLiteral("select 0 as SEL, CODIGO, RAZAO, ATIVO from UNIDADE");
    auto run = [&](bool ativos, bool inativos) {
        Query query;
        QStringList lines = SearchLineEditor::withFilter(SearchQueryComposer::wrappedLayoutB(multi),
            SearchQueryComposer::filterLine(CaseMode::Upper, "RAZAO", "Contendo", "o", query.dialect()));
        // The clause begins with AND and is appended after the ORDER BY marker. That works because
        // the marker is only a comment: with a real ORDER BY line in place, the AND would no
        // longer continue the WHERE.
        lines << SearchQueryComposer::activeStateClause("ATIVO", ativos, inativos);
        query.setSql(lines);
        query.open();
        QStringList codes = column(query, 1);
        // The statement has no ORDER BY, so the codes are sorted here. They sort as text, which
        // agrees with numeric order because all the expected ones have two digits.
        codes.sort();
        return codes;
    };
    EXPECT_EQ(run(true, false), QStringList({ "10", "30", "60" }));
    EXPECT_EQ(run(false, true), QStringList({ "20", "40", "70" }));
    EXPECT_EQ(run(true, true), QStringList({ "10", "20", "30", "40", "60", "70" }));
}

struct PatternCase {
    const char *name;
    ParameterSearch::PatternMode mode;
    QString typed;
    QString pattern;
};

class PatternTest : public ::testing::TestWithParam<PatternCase> { };

// The text is trimmed, a to z are upper-cased and the percent signs follow the mode: x'y with a
// tab becomes %X'Y. The quote stays single because the pattern is bound as a parameter, not
// written as a literal.
TEST_P(PatternTest, UpperCasesTrimsAndWraps)
{
    EXPECT_EQ(ParameterSearch::pattern(GetParam().mode, GetParam().typed), GetParam().pattern);
}

INSTANTIATE_TEST_SUITE_P(Modes, PatternTest,
    ::testing::Values(PatternCase { "Conteudo", ParameterSearch::PatternMode::Contains, " ab ", "%AB%" },
        PatternCase { "IniciadoPor", ParameterSearch::PatternMode::StartsWith, "ção", "çãO%" },
        PatternCase { "FinalizadoPor", ParameterSearch::PatternMode::EndsWith, "x'y\t", "%X'Y" },
        PatternCase { "EmptyConteudo", ParameterSearch::PatternMode::Contains, "", "%%" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchOnDatabaseTest, ParameterSearchBindsWordSearch)
{
    Query query;
    query.setSqlText("select CODIGO from UNIDADE where Upper(RAZAO) like :WordSearch order by CODIGO");
    // apply must also open the query, as the rows are read with no open call in between. The
    // pattern %O'% matches no name.
    ParameterSearch::apply(query, ParameterSearch::PatternMode::Contains, "o'");
    EXPECT_TRUE(column(query, 0).isEmpty());
    ParameterSearch::apply(query, ParameterSearch::PatternMode::StartsWith, "loja");
    EXPECT_EQ(column(query, 0), QStringList({ "40", "60" }));
}

// A statement that lacks :WordSearch is refused with an error, rather than run without the
// condition.
TEST_F(SearchOnDatabaseTest, ParameterSearchWithoutTheParameterFails)
{
    Query query;
    query.setSqlText("select CODIGO from UNIDADE");
    EXPECT_THROW(ParameterSearch::apply(query, ParameterSearch::PatternMode::Contains, "a"), Error);
}

} // namespace
