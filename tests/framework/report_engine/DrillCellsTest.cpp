/*
 * Checks that a generated report remembers which row and column each marked text came from, and
 * that these cells can be found again by position. The fixture generates one two-page document
 * with the marks set; the tests compare it with its own printed texts or with the same report
 * generated without marks. Cells are addressed by their index on the page in reading order, so row
 * i of a page has its name at 2i and its amount at 2i + 1, and -1 stands for no cell. A separate
 * test covers a key field that the rows do not have.
 */
#include "DrillCells.h"

#include "DocumentQuery.h"
#include "ReportDataText.h"
#include "ReportGenerator.h"
#include "SampleReport.h"

#include <gtest/gtest.h>

using namespace mc;

namespace {

// The sample list with its amounts (and names) marked as drill cells of rows keyed by CODE.
class DrillCellsTest : public ::testing::Test {
protected:
    // The marks go on the layout before generate(), because the document is a finished result that
    // later layout changes are not meant to reach. A failed assertion here keeps the test body
    // from running.
    void SetUp() override
    {
        // Three rows more than one page holds, so the second page has cells too.
        sample.addRows(SampleReport::rowsPerPage() + 3);
        ReportLayout &layout = sample.report->layout();
        layout.detail().setDrillRowField(QStringLiteral("CODE"));
        layout.element<ReportDataText>(QStringLiteral("amount")).setDrillColumn(QStringLiteral("VALOR"));
        layout.element<ReportDataText>(QStringLiteral("name")).setDrillColumn(QStringLiteral("NOME"));
        document = sample.report->generate();
        ASSERT_EQ(document->pageCount(), 2);
    }

    SampleReport sample;
    std::shared_ptr<const ReportDocument> document;
};

TEST_F(DrillCellsTest, EveryPrintedAmountCarriesTheKeyOfItsRowAndColumn)
{
    // Runs on across pages, because the codes do: the first row of page 1 continues the numbering
    // of page 0.
    int row = 0;
    for (int page = 0; page < document->pageCount(); ++page) {
        SCOPED_TRACE(page);
        const DrillCells cells(*document, page);
        const auto codes = docquery::textsOnPage(*document, page, QStringLiteral("code"));
        const auto amounts = docquery::textsOnPage(*document, page, QStringLiteral("amount"));
        // Fatal, since the loop below indexes up to 2 * i + 1 and would read past the end of a
        // shorter list.
        ASSERT_EQ(cells.cells().size(), 2 * amounts.size()) << "a name and an amount per row";
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            ++row;
            // Reading order: the name, then the amount to its right, row after row.
            const DrillCell &name = cells.cells()[2 * i];
            const DrillCell &amount = cells.cells()[2 * i + 1];
            EXPECT_EQ(name.key, (DrillKey { QStringLiteral("C%1").arg(row), QStringLiteral("NOME") }));
            EXPECT_EQ(amount.key, (DrillKey { QStringLiteral("C%1").arg(row), QStringLiteral("VALOR") }));
            EXPECT_EQ(codes[i].text, amount.key.row) << "the key is the code printed on the same line";
            EXPECT_EQ(amount.area, amounts[i].box);
            const ReportPage &source = document->page(page);
            // A cell's item is an index into the items of its own page, so it must lead back to
            // the same printed text.
            EXPECT_EQ(source.text(source.items()[amount.item]), amounts[i].text);
        }
    }
    // Proves that the loops visited every row; with empty pages the checks above would pass
    // without comparing anything.
    EXPECT_EQ(row, SampleReport::rowsPerPage() + 3);
}

TEST_F(DrillCellsTest, RecordingKeysLeavesThePagesAsTheyWere)
{
    // The same rows without any drill marks, as the reference for positions and texts.
    SampleReport plain;
    plain.addRows(SampleReport::rowsPerPage() + 3);
    const auto expected = plain.report->generate();
    ASSERT_EQ(expected->pageCount(), document->pageCount());
    for (int page = 0; page < document->pageCount(); ++page) {
        const ReportPage &a = expected->page(page);
        const ReportPage &b = document->page(page);
        ASSERT_EQ(a.items().size(), b.items().size());
        EXPECT_TRUE(a.drillSpans().empty());
        for (std::size_t i = 0; i < a.items().size(); ++i) {
            EXPECT_EQ(a.items()[i].rect(), b.items()[i].rect());
            EXPECT_EQ(a.text(a.items()[i]), b.text(b.items()[i]));
        }
    }
}

TEST_F(DrillCellsTest, FindsTheCellUnderAPointAndItsNeighbours)
{
    const DrillCells cells(*document, 0);
    // Three lines of two cells: index 3, used below, is the amount of the second line and has
    // cells above and to its left.
    ASSERT_GE(cells.cells().size(), 6u);
    const QRectF secondAmount = cells.cells()[3].area;
    using D = DrillCells::Direction;
    struct Case {
        const char *name;
        int found;
        int expected;
    };
    // Cells 0 and 1 form the first line, 2 and 3 the second. Moving sideways stops at the line's
    // end, so right of 1 gives -1 and not 2, while up and down change the index by a whole line,
    // from 1 to 3. For closestOnEdgeLine, true picks the top line and false the bottom one.
    const Case cases[] = {
        { "centre of an amount", cells.at(secondAmount.center()), 3 },
        { "top left corner of an amount", cells.at(secondAmount.topLeft()), 3 },
        { "left of every cell", cells.at(QPointF(1, secondAmount.center().y())), -1 },
        { "between the name and the amount",
            cells.at(QPointF(SampleReport::kLeft + SampleReport::kAmountLeft - 2, secondAmount.center().y())),
            -1 },
        { "right of the first name", cells.neighbour(0, D::Right), 1 },
        { "right of the last cell of a line", cells.neighbour(1, D::Right), -1 },
        { "left of the first cell of a line", cells.neighbour(2, D::Left), -1 },
        { "left of an amount", cells.neighbour(3, D::Left), 2 },
        { "down from an amount keeps the column", cells.neighbour(1, D::Down), 3 },
        { "up from an amount keeps the column", cells.neighbour(3, D::Up), 1 },
        { "up from the top line", cells.neighbour(1, D::Up), -1 },
        { "down from the bottom line", cells.neighbour(static_cast<int>(cells.cells().size()) - 1, D::Down),
            -1 },
        { "an unknown cell has no neighbour", cells.neighbour(-1, D::Down), -1 },
        { "entering from below at the amounts' column",
            cells.closestOnEdgeLine(false, secondAmount.center().x()),
            static_cast<int>(cells.cells().size()) - 1 },
        { "entering from above at the names' column", cells.closestOnEdgeLine(true, 30), 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found, c.expected);
    }
}

TEST(DrillCellsErrors, AKeyFieldMissingFromThePipelineIsNamed)
{
    SampleReport sample;
    sample.addRows(2);
    sample.report->layout().detail().setDrillRowField(QStringLiteral("CONTA"));
    try {
        sample.report->generate();
        FAIL() << "generated without the key field";
    } catch (const Error &error) {
        // The search includes the quotation marks, so the message must quote the field's name;
        // indexOf gives -1 when it is absent.
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(QStringLiteral("\"CONTA\"")), -1) << error.what();
    }
}

} // namespace
