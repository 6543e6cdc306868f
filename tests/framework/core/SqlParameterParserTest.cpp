/*
 * Checks the SQL text parser from two sides. A table of inputs goes through parse, which is
 * compared on the rewritten text, the parameters as they occur and the distinct names; one script
 * goes through splitStatements. Every table row becomes a test of its own, named by the row's
 * first field.
 */
#include "SqlParameterParser.h"

#include <gtest/gtest.h>

using mc::SqlParameterParser;

namespace {

struct ParseCase {
    const char *name;
    const char *text;
    const char *executable;
    // One entry per placeholder, in text order and as spelled there, while names keeps the first
    // spelling once: ":Empresa ... :EMPRESA" gives two occurrences and the single name "Empresa".
    QStringList occurrences;
    QStringList names;
};

class ParserCases : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParserCases, FindsParametersAndRewritesText)
{
    const ParseCase &c = GetParam();
    const auto result = SqlParameterParser::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(result.executableText, QString::fromUtf8(c.executable));
    EXPECT_EQ(result.occurrences, c.occurrences);
    EXPECT_EQ(result.names, c.names);
}

INSTANTIATE_TEST_SUITE_P(Table, ParserCases,
    ::testing::Values(ParseCase { "plain", "select 1 from dual", "select 1 from dual", {}, {} },
        ParseCase { "one", "where a = :CODIGO", "where a = ?", { "CODIGO" }, { "CODIGO" } },
        ParseCase { "sameNameTwiceAnyCase", "a=:Empresa or b=:EMPRESA", "a=? or b=?",
            { "Empresa", "EMPRESA" }, { "Empresa" } },
        ParseCase { "doubledColonIsLiteral", "/*X(R) a = ::P X(R)*/", "/*X(R) a = :P X(R)*/", {}, {} },
        ParseCase { "colonInsideLiteral", "where x = 'a:b' and y = :y", "where x = 'a:b' and y = ?", { "y" },
            { "y" } },
        ParseCase { "doubledQuoteInLiteral", "where x = 'it''s :no' and :yes = 1",
            "where x = 'it''s :no' and ? = 1", { "yes" }, { "yes" } },
        ParseCase { "quotedIdentifier", "select \"a:b\" from t", "select \"a:b\" from t", {}, {} },
        ParseCase { "numberedName", "mensagem_erro(:1)", "mensagem_erro(?)", { "1" }, { "1" } },
        ParseCase { "assignmentIsNotParameter", "x := 1", "x := 1", {}, {} },
        ParseCase { "unterminatedLiteral", "where x = ':a", "where x = ':a", {}, {} },
        ParseCase { "accentedName", "where :Razão = 1", "where ? = 1", { "Razão" }, { "Razão" } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST(SplitStatements, SemicolonsInsideQuotesAndCommentsStay)
{
    const QStringList pieces = SqlParameterParser::splitStatements(
        QStringLiteral("select ';' from dual; /* a; b */ delete from t where x = 'a;b';\n-- c;d\n ;  "));
    // What follows the second statement is a comment and blank space, then blank space alone.
    // Neither makes a piece, so three semicolons outside quotes and comments yield two statements.
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces.at(0), QStringLiteral("select ';' from dual"));
    // Pieces are not trimmed: the blank and the comment before the statement stay with it.
    EXPECT_EQ(pieces.at(1), QStringLiteral(" /* a; b */ delete from t where x = 'a;b'"));
}
