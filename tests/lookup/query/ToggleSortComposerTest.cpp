/*
 * Checks how a statement's ORDER BY changes when a column is clicked, comparing the whole text.
 * The lines are joined by statementText, then compose splits off the condition and the old order
 * and adds the new one. The sort state lives in the text itself, in the trailing ORDER ASC or
 * ORDER DESC comment, so the next call can reverse it.
 */
#include "ToggleSortComposer.h"

#include <gtest/gtest.h>

using mc::ToggleSortComposer;

namespace {

struct ToggleCase {
    const char *name;
    QStringList lines;
    QString field;
    QString expected;
};

class ToggleSortComposerTest : public ::testing::TestWithParam<ToggleCase> { };

TEST_P(ToggleSortComposerTest, ComposesTheSortedText)
{
    const ToggleCase &c = GetParam();
    EXPECT_EQ(ToggleSortComposer::compose(ToggleSortComposer::statementText(c.lines), c.field), c.expected);
}

// The part before where keeps its final blanks or line break and gets one more blank, so one blank
// becomes two and two become three. An order by on the column without the direction comment is
// removed altogether. One that stands ahead of the where, as in the sub-select, stays put.
INSTANTIATE_TEST_SUITE_P(Splits, ToggleSortComposerTest,
    ::testing::Values(ToggleCase { "NoWhereNoOrder", { "select A from T" }, "A",
                          "select A from T\n order by \"A\" ASC /* ORDER ASC */" },
        ToggleCase { "WhereOnly", { "select A from T", "WHERE  A like :WordSearch  " }, "B",
            "select A from T\n where A like :WordSearch order by \"B\" ASC /* ORDER ASC */" },
        ToggleCase { "OrderOnlyIsDropped", { "select A, B from T Order By B" }, "A",
            "select A, B from T  order by \"A\" ASC /* ORDER ASC */" },
        ToggleCase { "WhereAndOrder", { "select A from T", "where A > 1", "order by B" }, "Razão Social",
            "select A from T\n where A > 1 order by \"Razão Social\" ASC /* ORDER ASC */" },
        ToggleCase { "SecondClickDescends",
            { "select A from T where A > 1 order by \"A\" ASC /* ORDER ASC */" }, "A",
            "select A from T  where A > 1 order by \"A\" DESC /* ORDER DESC */" },
        ToggleCase { "ThirdClickAscends",
            { "select A from T  where A > 1 order by \"A\" DESC /* ORDER DESC */" }, "A",
            "select A from T   where A > 1 order by \"A\" ASC /* ORDER ASC */" },
        ToggleCase { "OrderExactlyOnTheColumnIsRemoved", { "select A from T order by \"A\"" }, "A",
            "select A from T " },
        ToggleCase { "QuoteInNameDoubled", { "select 1 as \"a\"\"b\" from T" }, "a\"b",
            "select 1 as \"a\"\"b\" from T\n order by \"a\"\"b\" ASC /* ORDER ASC */" },
        ToggleCase { "OrderInsideSubSelectBeforeWhereKeepsTheCondition",
            { "select * from (select A from T order by A) x where A > 1" }, "A",
            "select * from (select A from T order by A) x  where A > 1 order by \"A\" ASC /* ORDER ASC */" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ToggleSortComposerStatementTest, EveryLineEndsWithALineBreak)
{
    // The last line gets its break too, which puts an added order by on a new line.
    EXPECT_EQ(ToggleSortComposer::statementText({ "a", "b" }), QStringLiteral("a\nb\n"));
}

} // namespace
