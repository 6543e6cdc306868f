/*
 * Looks up SQL statements by folder, name and dialect, as one text or as a list of lines, and
 * checks that a bare name or a dialect without a text raises an Error. The tests share one small
 * set of statements: the folders "first" and "second", each with a "Same".
 */
#include "Statements.h"
#include "Error.h"

#include <gtest/gtest.h>

using namespace mc;

namespace {

// Two folders hold a statement named "Same": each is reached by its folder, neither shadows the
// other, and the bare name reaches neither.
TEST(Statements, FoldersKeepStatementsOfTheSameNameApart)
{
    EXPECT_EQ(Statements::text(QStringLiteral("first/Same"), SqlDialect::Sqlite),
        QStringLiteral("SELECT 'primeira' AS ORIGEM"));
    EXPECT_EQ(Statements::text(QStringLiteral("second/Same"), SqlDialect::Sqlite),
        QStringLiteral("SELECT 'segunda' AS ORIGEM"));
    // The Oracle text differs from the Sqlite one by its FROM DUAL line, which shows that the
    // dialect picks the text.
    EXPECT_EQ(Statements::lines(QStringLiteral("first/Same"), SqlDialect::Oracle),
        QStringList({ QStringLiteral("SELECT 'primeira' AS ORIGEM"), QStringLiteral("FROM DUAL") }));
    EXPECT_THROW(Statements::text(QStringLiteral("Same"), SqlDialect::Sqlite), Error);
}

TEST(Statements, AMissingDialectIsAnErrorNamingTheQualifiedStatement)
{
    try {
        Statements::text(QStringLiteral("second/Same"), SqlDialect::Oracle);
        FAIL() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("second/Same"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("oracle"))) << error.message().toStdString();
    }
}

TEST(Statements, NamesListsEachFolderStatementOnce)
{
    // "first/Same" has texts for two dialects and is still listed once.
    EXPECT_EQ(
        Statements::names(), QStringList({ QStringLiteral("first/Same"), QStringLiteral("second/Same") }));
}

} // namespace
