/*
 * Checks text search in a report document: folding text so that case and accents do not matter,
 * finding occurrences in reading order, stepping through them, the status line and the area each
 * match covers. The fixture builds a small document by hand, with five occurrences of "caixa" on
 * its first two pages, and most tests search it and compare the matches. Folding can change the
 * length of a text, so matches have to be led back to the characters of the original.
 */
#include "DocumentSearch.h"

#include "TextMeasurer.h"

#include <gtest/gtest.h>

using namespace mc;

namespace {

struct FoldCase {
    const char *name;
    const char16_t *text;
    const char16_t *folded;
};

// The length may change either way: "Cafe" with a combining accent goes from five characters to
// four, while the one-character ligature becomes the two letters "fi". The small sharp s stays as
// it is and is not spelled "ss".
const FoldCase kFoldCases[] = {
    { "capitals become small letters", u"CAIXA Geral", u"caixa geral" },
    { "precomposed accents go", u"São João Ação", u"sao joao acao" },
    { "cedilla and tilde in capitals go", u"AÇÃO", u"acao" },
    { "diaeresis and circumflex go", u"Ünïcôdê", u"unicode" },
    { "a combining accent goes", u"Cafe\u0301", u"cafe" },
    { "a ligature splits", u"\uFB01m", u"fim" },
    { "a capital sharp s folds to the small one", u"STRA\u1E9EE", u"straße" },
    { "a no-break space is a space", u"1\u00A0000", u"1 000" },
    { "ordinal indicators are letters", u"1ª 2º", u"1a 2o" },
    { "digits and punctuation stay", u"1.234,56 D", u"1.234,56 d" },
    { "an empty text stays empty", u"", u"" },
};

class FoldTest : public ::testing::TestWithParam<FoldCase> { };

TEST_P(FoldTest, FoldsCaseAndAccents)
{
    const FoldCase &c = GetParam();
    EXPECT_EQ(DocumentSearch::fold(QString::fromUtf16(c.text)), QString::fromUtf16(c.folded));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FoldTest, ::testing::ValuesIn(kFoldCases), [](const ::testing::TestParamInfo<FoldCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so the readable
        // names are adapted here. They must still differ from one another afterwards.
        std::string name = info.param.name;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(DocumentSearchFold, OriginPointsBackToTheCharactersFolded)
{
    std::vector<std::pair<int, int>> origin;
    // "é" written as e + combining accent, then a ligature folding to two letters.
    const QString folded = DocumentSearch::fold(u"e\u0301\uFB01x", &origin);
    ASSERT_EQ(folded, QStringLiteral("efix"));
    // Each folded character has the range it came from, its end not included. The source is e at
    // 0, the accent at 1, the ligature at 2 and x at 3. So e has { 0, 1 }, leaving the accent out,
    // f and i both point to the ligature, and x follows at { 3, 4 }.
    const std::vector<std::pair<int, int>> expected { { 0, 1 }, { 2, 3 }, { 2, 3 }, { 3, 4 } };
    EXPECT_EQ(origin, expected);
}

// A page model written by hand: texts placed out of painting order, as bands can place them.
class DocumentSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The styles differ in alignment alone, which decides where in its box a text, and so a
        // match, lies.
        TextStyle left;
        left.pointSize = 8;
        TextStyle right = left;
        right.alignment = HorizontalAlignment::Right;
        m_left = document.internTextStyle(left);
        m_right = document.internTextStyle(right);

        // Each page is filled before the next one is added, so no page reference is used after a
        // later addPage.
        ReportPage &first = document.addPage();
        // Painted first, read last: it lies to the right on the second line.
        add(first, 100, 20, 60, m_left, u"Caixa Econômica");
        // A hair lower than its neighbour on the same line, as indicators are in the report.
        add(first, 10, 20.003f, 40, m_left, u"CAIXA");
        // Added third but read first, as it stands highest on the page.
        add(first, 50, 10, 80, m_left, u"Título: caixa");
        ReportPage &second = document.addPage();
        add(second, 10, 30, 100, m_right, u"caixa e caixa");
        document.addPage(); // a page without text
        ReportPage &fourth = document.addPage();
        add(fourth, 10, 30, 100, m_left, u"Banco do Brasil");
    }

    void add(ReportPage &page, float x, float y, float w, quint16 style, QStringView text)
    {
        ReportPrimitive item;
        item.kind = PrimitiveKind::Text;
        item.x = x;
        item.y = y;
        item.w = w;
        item.h = 3.5f;
        item.style = style;
        page.add(item, text);
    }

    QString matchedText(const TextMatch &match) const
    {
        const ReportPage &page = document.page(match.page);
        // Start and length count characters of the original text, not of the folded one, so the
        // match comes back with its own case and accents.
        return page.text(page.items()[match.item]).mid(match.start, match.length).toString();
    }

    ReportDocument document;
    quint16 m_left = 0;
    quint16 m_right = 0;
    DocumentSearch search;
};

TEST_F(DocumentSearchTest, FindsEveryOccurrenceInReadingOrder)
{
    search.find(document, QStringLiteral("CAIXA"));
    struct Expected {
        int page;
        const char16_t *text;
        int start;
    };
    // The order is page, then line from the top, then left to right. "CAIXA" lies at 20.003 and
    // "Caixa" at 20, yet they count as one line; sorting strictly by height would put the right
    // one first.
    const Expected expected[] = {
        { 0, u"caixa", 8 }, // "Título: caixa", the top line
        { 0, u"CAIXA", 0 }, // left on the second line
        { 0, u"Caixa", 0 }, // right on the second line
        { 1, u"caixa", 0 }, // two on one text, left first
        { 1, u"caixa", 8 },
    };
    // Must stop the test on a wrong count, because the loop below indexes the matches by the
    // expected size.
    ASSERT_EQ(search.matches().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const TextMatch &match = search.matches()[i];
        EXPECT_EQ(match.page, expected[i].page);
        EXPECT_EQ(match.start, expected[i].start);
        EXPECT_EQ(matchedText(match), QString::fromUtf16(expected[i].text));
    }
}

TEST_F(DocumentSearchTest, CountsMatchesWithoutRegardToCaseOrAccents)
{
    struct Case {
        const char *name;
        const char16_t *query;
        std::size_t count;
        const char16_t *firstMatch;
    };
    // Query and text are both folded, so "TÍTULO" and "Título" meet as "titulo", and accents in
    // the query need not be in the text. "CAIXA" and "Caixa" are neighbours on a line but separate
    // items, so "caixa caixa" does not match across them.
    const Case cases[] = {
        { "plain query finds accented text", u"economica", 1, u"Econômica" },
        { "accented query finds plain and accented text", u"TÍTULO", 1, u"Título" },
        { "accents typed where the text has none", u"bâncô", 1, u"Banco" },
        { "spaces belong to the query", u"do brasil", 1, u"do Brasil" },
        { "text across two elements is not one occurrence", u"caixa caixa", 0, nullptr },
        { "absent text", u"inexistente", 0, nullptr },
        { "empty query finds nothing", u"", 0, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        search.find(document, QString::fromUtf16(c.query));
        ASSERT_EQ(search.matches().size(), c.count);
        if (c.firstMatch)
            EXPECT_EQ(matchedText(search.matches().front()), QString::fromUtf16(c.firstMatch));
        else
            EXPECT_EQ(search.currentMatch(), nullptr);
    }
}

TEST_F(DocumentSearchTest, StartsAtThePageShownAndStepsRoundBothWays)
{
    struct Step {
        const char *name;
        std::function<void(DocumentSearch &)> action;
        // Index of the current match from 0, while the status counts from 1: index 3 reads "4 de
        // 5".
        int current;
        const char *status;
    };
    // The steps share one search object and run in this order, each from where the one before left
    // it. Matches 0 to 2 are on page 0, matches 3 and 4 on page 1. A search from page 1 therefore
    // starts at 3, and one from page 2, with nothing from there on, goes round to 0.
    const Step steps[] = {
        { "search from the second page",
            [this](DocumentSearch &s) { s.find(document, QStringLiteral("caixa"), 1); }, 3, "4 de 5" },
        { "next", [](DocumentSearch &s) { s.next(); }, 4, "5 de 5" },
        { "next after the last is the first", [](DocumentSearch &s) { s.next(); }, 0, "1 de 5" },
        { "previous before the first is the last", [](DocumentSearch &s) { s.previous(); }, 4, "5 de 5" },
        { "previous", [](DocumentSearch &s) { s.previous(); }, 3, "4 de 5" },
        { "from a page past the last occurrence: the first",
            [this](DocumentSearch &s) { s.find(document, QStringLiteral("caixa"), 2); }, 0, "1 de 5" },
        { "from the first page", [this](DocumentSearch &s) { s.find(document, QStringLiteral("caixa"), 0); },
            0, "1 de 5" },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.action(search);
        EXPECT_EQ(search.current(), step.current);
        EXPECT_EQ(search.statusText(), QString::fromUtf8(step.status));
    }
}

TEST_F(DocumentSearchTest, StatusSaysWhenNothingWasFound)
{
    // Before a search and after clear the status is empty. A search without result is a different
    // state, and its message repeats the query as it was typed.
    EXPECT_EQ(search.statusText(), QString()) << "nothing searched yet";
    search.find(document, QStringLiteral("Receita"));
    EXPECT_EQ(search.statusText(), QStringLiteral("Nenhuma ocorrência de \"Receita\" no relatório"));
    // With no occurrences there is nothing to go round, so both directions must leave the index at
    // -1.
    search.next();
    search.previous();
    EXPECT_EQ(search.current(), -1) << "stepping without occurrences stays on none";
    search.clear();
    EXPECT_EQ(search.statusText(), QString());
    EXPECT_TRUE(search.matches().empty());
}

TEST_F(DocumentSearchTest, AreaCoversTheMatchedCharactersWhereTheyArePainted)
{
    // Expected positions come from measuring with the document's own styles, so they do not depend
    // on the width of a particular font.
    TextMeasurer measurer;
    const TextStyle &leftStyle = document.textStyle(m_left);
    const TextStyle &rightStyle = document.textStyle(m_right);
    search.find(document, QStringLiteral("caixa"));
    const auto &matches = search.matches();
    ASSERT_EQ(matches.size(), 5u);
    // Positions are given to the items as floats and compared here as doubles, so 20.003 does not
    // come back exactly.
    const double tolerance = 1e-3;

    // Left-aligned, at the start of its text: from the text's left edge, as wide as the word.
    const QRectF start = matches[1].area;
    EXPECT_NEAR(start.left(), 10, tolerance);
    EXPECT_NEAR(start.width(), measurer.advance(u"CAIXA", leftStyle).value(), tolerance);
    EXPECT_NEAR(start.top(), 20.003, tolerance);

    // Left-aligned, after "Título: ".
    EXPECT_NEAR(matches[0].area.left(), 50 + measurer.advance(u"Título: ", leftStyle).value(), tolerance);

    // Right-aligned: the last word ends at the box's right edge, the first lies left of it.
    const QRectF last = matches[4].area;
    // The box starts at 10 and is 100 wide, so its right edge is at 110.
    EXPECT_NEAR(last.right(), 110, tolerance);
    // A right-aligned text begins at the right edge less its whole width, and the first word
    // begins there too.
    const double whole = measurer.advance(u"caixa e caixa", rightStyle).value();
    EXPECT_NEAR(matches[3].area.left(), 110 - whole, tolerance);
    EXPECT_LT(matches[3].area.right(), last.left());
}

} // namespace
