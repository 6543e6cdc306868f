/*
 * Checks how a memo's text is broken into lines, how its band grows with it and how a long one
 * runs on over pages. The fixture builds a layout with a header, a footer and a stretching detail
 * band fed from rows in memory; each test adds its rows, generates the document and reads back the
 * printed lines and their boxes. Expected positions are worked out in millimetres from the
 * fixture's sizes and the measured line height, so changing a size in the layout means changing
 * the arithmetic that repeats it.
 */
#include "DocumentQuery.h"
#include "MemoryRowSource.h"
#include "Report.h"
#include "ReportDataText.h"
#include "ReportLabel.h"
#include "ReportMemo.h"
#include "TextMeasurer.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace mc;
using namespace mc::literals;

namespace {

// A portrait list with a stretching detail band: a key and a memo of the error description.
class MemoTest : public ::testing::Test {
protected:
    // Millimetres, like the literals in the constructor. The body of a page starts at the top
    // margin plus kHeader, 6.35 + 38.1 = 44.45.
    static constexpr double kHeader = 38.1;
    static constexpr double kFooter = 5.027;
    static constexpr double kMemoWidth = 85.461;

    MemoTest()
    {
        ReportLayout &layout = report.layout();
        layout.pageSetup().setPaperSize(210.079_mm, 296.863_mm);
        // The second value is the bottom margin, which bodyBottom() subtracts again.
        layout.pageSetup().setMargins(6.35_mm, 19.05_mm, 6.35_mm, 6.35_mm);
        layout.setMainPipeline(QStringLiteral("rows"));
        report.setPipeline(QStringLiteral("rows"), &rows);
        layout.header().setHeight(Millimetres(kHeader));
        auto &title = layout.header().add<ReportLabel>(QStringLiteral("title"));
        title.setCaption(QStringLiteral("Relação Inconsistências Contabilização"));
        title.setGeometry(99.748_mm, 11.377_mm, 97.102_mm, 6_mm);
        layout.footer().setHeight(Millimetres(kFooter));
        auto &footerText = layout.footer().add<ReportLabel>(QStringLiteral("footerText"));
        footerText.setCaption(QStringLiteral("rodapé"));
        footerText.setGeometry(0_mm, 0.529_mm, 50_mm, 4_mm);
        ReportBand &detail = layout.detail();
        detail.setHeight(3.704_mm);
        // Lets the band grow with its memo; without it the rows below would not move down.
        detail.setStretches(true);
        auto &key = detail.add<ReportDataText>(QStringLiteral("key"));
        key.setDataField(QString(), QStringLiteral("KEY"));
        key.style().pointSize = 8;
        key.setGeometry(0.529_mm, 0_mm, 11.113_mm, 3.704_mm);
        auto &memo = detail.add<ReportMemo>(QStringLiteral("memo"));
        memo.setDataField(QString(), QStringLiteral("DESCRICAO_ERRO"));
        memo.style().pointSize = 8;
        memo.setGeometry(107.95_mm, 0_mm, Millimetres(kMemoWidth), 3.704_mm);
    }

    // The lowest point detail lines may reach: 296.863 - 19.05 - 5.027 = 272.786. It repeats the
    // paper height and bottom margin set in the constructor and must change with them.
    double bodyBottom() const { return 296.863 - 19.05 - kFooter; }
    // Measured from the memo's own style, so the expected positions follow the font that is found
    // on the machine.
    double lineHeight()
    {
        return TextMeasurer()
            .lineHeight(report.layout().element<ReportMemo>(QStringLiteral("memo")).style())
            .value();
    }

    Report report { QStringLiteral("Relatorio") };
    MemoryRowSource rows { { "KEY", "DESCRICAO_ERRO" } };
};

TEST_F(MemoTest, KeepsLineBreaksAndEmptyLines)
{
    // Four lines, the second of them empty; the "\r\n" counts as one break.
    rows.addRow({ 1, QStringLiteral("primeira\n\nterceira\r\nquarta") });
    rows.addRow({ 2, QStringLiteral("seguinte") });
    const auto document = report.generate();
    const auto lines = docquery::texts(*document, QStringLiteral("memo"));
    // Three texts from the first row and one from the second: an empty line takes up height but
    // prints no text.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, QStringLiteral("primeira"));
    EXPECT_EQ(lines[1].text, QStringLiteral("terceira"));
    const double lh = lineHeight();
    EXPECT_NEAR(lines[1].box.top() - lines[0].box.top(), 2 * lh, 1e-4) << "the empty line keeps its place";
    EXPECT_EQ(lines[2].text, QStringLiteral("quarta"));
    // The next row starts below the stretched band.
    const auto keys = docquery::texts(*document, QStringLiteral("key"));
    // Four line heights, not three, because the empty line counts. Key and memo both start at the
    // top of the band in the same size, so their tops can be compared.
    EXPECT_NEAR(keys[1].box.top(), lines[0].box.top() + 4 * lh, 1e-4);
    EXPECT_EQ(lines[3].text, QStringLiteral("seguinte"));
}

TEST_F(MemoTest, WrapsAtWordBoundariesWithinItsWidth)
{
    QString text;
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("lançamento%1 ").arg(i);
    rows.addRow({ 1, text });
    const auto document = report.generate();
    const auto lines = docquery::texts(*document, QStringLiteral("memo"));
    // Makes sure that the text really wrapped, or the checks on each line would prove little.
    ASSERT_GT(lines.size(), 3u);
    TextMeasurer measurer;
    const TextStyle &style = report.layout().element<ReportMemo>(QStringLiteral("memo")).style();
    QStringList words;
    for (const auto &line : lines) {
        EXPECT_LE(measurer.advance(line.text, style).value(), kMemoWidth + 1e-6) << line.text.toStdString();
        // The space at which a line breaks belongs to neither line; joining the words with single
        // spaces below puts it back.
        EXPECT_FALSE(line.text.endsWith(QLatin1Char(' ')));
        words += line.text.split(QLatin1Char(' '));
    }
    EXPECT_EQ(words.join(QLatin1Char(' ')), text.trimmed()) << "no word is cut or lost";
}

TEST_F(MemoTest, AMegabyteMemoContinuesOverAsManyPagesAsItNeeds)
{
    QString text;
    text.reserve(1 << 20);
    // A fixed seed gives the same text, and so the same page breaks, on each run.
    QRandomGenerator random(7);
    int paragraph = 0;
    // Counts UTF-16 units, not bytes: the loop ends with the first paragraph that reaches
    // 1,048,576.
    while (text.size() < (1 << 20)) {
        text += QStringLiteral("Parágrafo %1: ").arg(++paragraph);
        // From 20 to 79 words, as bounded(60) gives 0 to 59.
        const int words = 20 + random.bounded(60);
        for (int i = 0; i < words; ++i)
            text += QStringLiteral("palavra%1 ").arg(random.bounded(1000));
        text += QStringLiteral("\n");
    }
    rows.addRow({ 1, text });
    rows.addRow({ 2, QStringLiteral("depois") });
    const auto document = report.generate();
    const double lh = lineHeight();
    // The body is 272.786 - 44.45 = 228.336 mm high; with lines of 3.2 mm, for example, 71.36 is
    // cut to 71. The small addition keeps a quotient that rounding left just below a whole number
    // from losing a line.
    const int linesPerPage = static_cast<int>((bodyBottom() - (6.35 + kHeader)) / lh + 1e-9);
    ASSERT_GT(document->pageCount(), 100);

    int paragraphStarts = 0;
    QStringList printed;
    for (int page = 0; page < document->pageCount(); ++page) {
        const auto lines = docquery::textsOnPage(*document, page, QStringLiteral("memo"));
        EXPECT_EQ(docquery::textsOnPage(*document, page, QStringLiteral("title")).size(), 1u) << page;
        EXPECT_EQ(docquery::textsOnPage(*document, page, QStringLiteral("footerText")).size(), 1u) << page;
        for (const auto &line : lines) {
            // Fatal, so a misplaced line stops the test at once instead of being reported for
            // thousands of lines.
            ASSERT_LE(line.box.bottom(), bodyBottom() + 1e-3) << "page " << page;
            ASSERT_GE(line.box.top(), 6.35 + kHeader - 1e-3) << "page " << page;
        }
        // Pages between the first and the last must be full; the last one holds whatever remains.
        if (page > 0 && page + 1 < document->pageCount()) {
            EXPECT_EQ(static_cast<int>(lines.size()), linesPerPage) << "page " << page;
        }
        for (const auto &line : lines) {
            // The word occurs only at the start of a paragraph in the generated text, so equal
            // counts mean that no paragraph begins in the middle of a line.
            paragraphStarts += line.text.startsWith(QStringLiteral("Parágrafo ")) ? 1 : 0;
            printed.append(line.text);
        }
    }
    EXPECT_EQ(paragraphStarts, paragraph) << "every paragraph starts on a line of its own";
    // The last line is the second row's "depois", which is not part of the long text.
    printed.removeLast();
    // simplified() turns the space and line break between paragraphs into one space, which matches
    // the lines joined by single spaces.
    EXPECT_EQ(printed.join(QLatin1Char(' ')), text.simplified()) << "nothing is lost between pages";
    EXPECT_EQ(docquery::texts(*document, QStringLiteral("key")).size(), 2u)
        << "the key prints once, with the first part";
    const auto last = docquery::texts(*document, QStringLiteral("memo")).back();
    EXPECT_EQ(last.text, QStringLiteral("depois"));
    EXPECT_EQ(last.page, document->pageCount() - 1);
}

TEST_F(MemoTest, BandThatDoesNotFitMovesWholeToTheNextPageWhenItsMemoIsShort)
{
    const double lh = lineHeight();
    // 228.336 / 3.704 = 61.6, so 61 rows fit; the loop adds a 62nd, which must move over whole.
    const int rowsOnFirstPage = static_cast<int>((bodyBottom() - (6.35 + kHeader)) / 3.704);
    for (int i = 0; i < rowsOnFirstPage + 1; ++i)
        rows.addRow({ i, QStringLiteral("curta") });
    const auto document = report.generate();
    ASSERT_EQ(document->pageCount(), 2);
    // If a line were higher than the design height, the bands would stretch and the count of 61
    // would no longer hold.
    EXPECT_GE(3.704, lh) << "fixture: one memo line fits the design height";
    EXPECT_EQ(docquery::countOnPage(*document, 0, QStringLiteral("memo")), rowsOnFirstPage);
    EXPECT_EQ(docquery::countOnPage(*document, 1, QStringLiteral("key")), 1);
}

TEST_F(MemoTest, NonStretchingMemoIsCutAtItsFrame)
{
    // Only the memo stops stretching, the band may still do so; lines that do not fit the memo's
    // 3.704 mm frame are dropped.
    report.layout().element<ReportMemo>(QStringLiteral("memo")).setStretches(false);
    rows.addRow({ 1, QStringLiteral("um\ndois\ntrês\nquatro") });
    const auto document = report.generate();
    const auto lines = docquery::texts(*document, QStringLiteral("memo"));
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), 4u);
    // The memo sits at the top of the first band, so its frame ends at the top of the body plus
    // its own height.
    EXPECT_LE(lines.back().box.bottom(), 6.35 + kHeader + 3.704 + 1e-4);
}

} // namespace
