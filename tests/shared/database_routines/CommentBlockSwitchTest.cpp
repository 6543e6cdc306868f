/*
 * Checks two text helpers: switchCommentBlocks, which turns named SQL comment blocks on or off,
 * and replaceAll. Rows of one table feed a single parameterised test, which converts the texts
 * from UTF-8 and compares the whole result, so text outside the block is covered too. Plain tests
 * then pin down how replaceAll scans.
 */
#include "DatabaseRoutines.h"

#include <gtest/gtest.h>

using mc::replaceAll;
using mc::switchCommentBlocks;

namespace {

struct SwitchCase {
    // Becomes part of the generated test name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char *name;
    const char *text;
    QStringList names;
    bool on;
    const char *expected;
};

class CommentBlockSwitch : public ::testing::TestWithParam<SwitchCase> { };

TEST_P(CommentBlockSwitch, SwitchesEveryBlockOfTheNames)
{
    const SwitchCase &c = GetParam();
    EXPECT_EQ(switchCommentBlocks(QString::fromUtf8(c.text), c.names, c.on), QString::fromUtf8(c.expected));
}

const char *const kBothOn = "WHERE 1=1 /*NIVEISTRUE(I)*/ AND F.C LIKE C.C || '%' AND x = :P /*NIVEISTRUE(F)*/"
                            " /*NIVEISFALSE(I)*/ AND F.C = C.C /*NIVEISFALSE(F)*/";

INSTANTIATE_TEST_SUITE_P(Table, CommentBlockSwitch,
    ::testing::Values(SwitchCase { "offDoublesColons", kBothOn, { "NIVEISTRUE" }, false,
                          "WHERE 1=1 /*NIVEISTRUE(R) AND F.C LIKE C.C || '%' AND x = ::P NIVEISTRUE(R)*/"
                          " /*NIVEISFALSE(I)*/ AND F.C = C.C /*NIVEISFALSE(F)*/" },
        SwitchCase { "offThenOnRestores", "a /*NIVEISTRUE(R) AND x = ::P NIVEISTRUE(R)*/ b", { "NIVEISTRUE" },
            true, "a /*NIVEISTRUE(I)*/ AND x = :P /*NIVEISTRUE(F)*/ b" },
        SwitchCase {
            "offWhenAlreadyOffIsUnchanged", "a /*X(R) y X(R)*/ b", { "X" }, false, "a /*X(R) y X(R)*/ b" },
        SwitchCase { "onWhenAlreadyOnIsUnchanged", "a /*X(I)*/ y /*X(F)*/ b", { "X" }, true,
            "a /*X(I)*/ y /*X(F)*/ b" },
        SwitchCase { "twoBlocksOfOneName", "/*X(I)*/ :a /*X(F)*/ and /*X(I)*/ :b /*X(F)*/", { "X" }, false,
            "/*X(R) ::a X(R)*/ and /*X(R) ::b X(R)*/" },
        SwitchCase { "missingCloseLeavesText", "a /*X(I)*/ y", { "X" }, false, "a /*X(I)*/ y" },
        SwitchCase {
            "closeBeforeOpenNeverLoops", "/*X(F)*/ a /*X(I)*/ b", { "X" }, false, "/*X(F)*/ a /*X(I)*/ b" },
        SwitchCase { "closeBeforeOpenThenABlock", "/*X(F)*/ a /*X(I)*/ :b /*X(F)*/", { "X" }, false,
            "/*X(F)*/ a /*X(R) ::b X(R)*/" },
        SwitchCase { "colonsOutsideBlockStay", "t = :T /*X(I)*/ :u /*X(F)*/", { "X" }, false,
            "t = :T /*X(R) ::u X(R)*/" },
        SwitchCase { "namesInOrder", kBothOn, { "NIVEISTRUE", "NIVEISFALSE" }, false,
            "WHERE 1=1 /*NIVEISTRUE(R) AND F.C LIKE C.C || '%' AND x = ::P NIVEISTRUE(R)*/"
            " /*NIVEISFALSE(R) AND F.C = C.C NIVEISFALSE(R)*/" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReplaceAll, LeftToRightWithoutRescanning)
{
    // The match at 0 consumes two letters and the scan goes on at index 2, where a single "a" is
    // left: "b" + "a".
    EXPECT_EQ(
        replaceAll(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
    // The replacement contains the search text, so scanning it again would never end.
    EXPECT_EQ(replaceAll(QStringLiteral("a:b:c"), QStringLiteral(":"), QStringLiteral("::")),
        QStringLiteral("a::b::c"));
    // An empty search text matches nothing and leaves the input as it is.
    EXPECT_EQ(replaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    EXPECT_EQ(
        replaceAll(QStringLiteral("Abc"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("Abc"));
}

} // namespace
