#include "ReportViewer.h"
#include "Error.h"
#include "ReportDataText.h"
#include "SampleReport.h"
#include "UnitConverter.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace mc;

namespace {

class ReportViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sample.addRows(SampleReport::rowsPerPage() * 2 + 1);
        viewer.setReport(sample.report.get());
        viewer.resize(1000, 700);
        QObject::connect(&viewer, &ReportViewer::pageChanged, [this](int page) { pages.push_back(page); });
        QObject::connect(&viewer, &ReportViewer::statusChanged,
            [this](const QString &status) { statuses.push_back(status); });
        viewer.renderReport();
    }

    double realPixelsPerMm() const { return viewer.logicalDpiX() / UnitConverter::kMillimetresPerInch; }

    SampleReport sample;
    ReportViewer viewer;
    std::vector<int> pages;
    std::vector<QString> statuses;
};

TEST_F(ReportViewerTest, RenderingShowsTheFirstPage)
{
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de 3"));
    EXPECT_EQ(pages, std::vector<int> { 1 });
    EXPECT_EQ(statuses, std::vector<QString> { QStringLiteral("Página 1 de 3") });
}

TEST_F(ReportViewerTest, NavigatesAndClampsPageNumbers)
{
    struct Step {
        const char *name;
        std::function<void(ReportViewer &)> action;
        int expected;
    };
    const Step steps[] = {
        { "next", [](ReportViewer &v) { v.nextPage(); }, 2 },
        { "last", [](ReportViewer &v) { v.lastPage(); }, 3 },
        { "next past the end", [](ReportViewer &v) { v.nextPage(); }, 3 },
        { "prior", [](ReportViewer &v) { v.priorPage(); }, 2 },
        { "first", [](ReportViewer &v) { v.firstPage(); }, 1 },
        { "prior before the start", [](ReportViewer &v) { v.priorPage(); }, 1 },
        { "go to 2", [](ReportViewer &v) { v.gotoPage(2); }, 2 },
        { "go beyond the last", [](ReportViewer &v) { v.gotoPage(99); }, 3 },
        { "go below 1", [](ReportViewer &v) { v.gotoPage(0); }, 1 },
        { "go to a negative page", [](ReportViewer &v) { v.gotoPage(-4); }, 1 },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        pages.clear();
        statuses.clear();
        step.action(viewer);
        EXPECT_EQ(viewer.currentPage(), step.expected);
        // The page box of the preview follows the signal, also when the page stays.
        EXPECT_EQ(pages, std::vector<int> { step.expected });
        EXPECT_EQ(statuses, std::vector<QString> { QStringLiteral("Página %1 de 3").arg(step.expected) });
    }
}

TEST_F(ReportViewerTest, ZoomSettingsSizeThePage)
{
    const int area = viewer.viewport()->width() - 2 * viewer.deadSpace();
    viewer.setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    EXPECT_NEAR(viewer.pageSizeInPixels().width(), area, 1);

    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    const QSize whole = viewer.pageSizeInPixels();
    EXPECT_LE(whole.width(), area + 1);
    EXPECT_LE(whole.height(), viewer.viewport()->height() - 2 * viewer.deadSpace() + 1);
    EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0) << "the whole page needs no scrolling";

    for (int percent : { 10, 25, 50, 75, 100, 150 }) {
        SCOPED_TRACE(percent);
        viewer.setZoomPercentage(percent);
        EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::Percentage);
        EXPECT_EQ(viewer.zoomPercentage(), percent);
        EXPECT_NEAR(viewer.pageSizeInPixels().width(), 297.0 * realPixelsPerMm() * percent / 100.0, 1.0);
    }
}

TEST_F(ReportViewerTest, ScrollBarsCoverThePageAndItsMargins)
{
    viewer.setZoomPercentage(150);
    QScrollBar *vertical = viewer.verticalScrollBar();
    QScrollBar *horizontal = viewer.horizontalScrollBar();
    const QSize page = viewer.pageSizeInPixels();
    EXPECT_EQ(vertical->maximum(), page.height() + 2 * viewer.deadSpace() - viewer.viewport()->height());
    EXPECT_EQ(horizontal->maximum(), page.width() + 2 * viewer.deadSpace() - viewer.viewport()->width());
    EXPECT_GT(vertical->singleStep(), 0);
    vertical->setValue(vertical->value() + 10 * vertical->singleStep());
    EXPECT_EQ(vertical->value(), 10 * vertical->singleStep());
    vertical->setValue(vertical->maximum() + 100);
    EXPECT_EQ(vertical->value(), vertical->maximum());
}

// Dark pixels down one column of an image between two rows.
int darkRows(const QImage &image, int column, int top, int bottom, int *greyRows)
{
    int dark = 0;
    *greyRows = 0;
    for (int y = top; y < bottom; ++y) {
        const int value = qGray(image.pixel(column, y));
        if (value < 80)
            ++dark;
        else if (value < 230)
            ++*greyRows;
    }
    return dark;
}

TEST_F(ReportViewerTest, PagesArePaintedSharplyAtAHighZoom)
{
    viewer.show();
    for (int percent : { 100, 400 }) {
        SCOPED_TRACE(percent);
        viewer.setZoomPercentage(percent);
        const double scale = realPixelsPerMm() * percent / 100.0;
        // Scroll so the header's rule (0.75 pt at 19.5 mm below the header's top) is in view.
        const double ruleY = viewer.deadSpace() + (SampleReport::kTop + 19.5) * scale;
        viewer.verticalScrollBar()->setValue(static_cast<int>(ruleY) - 100);
        const QImage image = viewer.viewport()->grab().toImage();
        const int column = viewer.deadSpace() - viewer.horizontalScrollBar()->value()
            + static_cast<int>((SampleReport::kLeft + 5) * scale);
        int grey = 0;
        const int dark = darkRows(image, column, 80, 120, &grey);
        const double expected = 0.75 * 25.4 / 72.0 * scale;
        EXPECT_NEAR(dark, expected, 1.5) << "line thickness follows the zoom";
        EXPECT_LE(grey, 2) << "edges stay sharp, not a scaled-up bitmap";
    }
}

TEST_F(ReportViewerTest, PrintGoesThroughTheReportsPrinterPath)
{
    sample.report->setPrinterName(QStringLiteral("NAO_EXISTE"));
    sample.report->setShowPrintDialog(false);
    try {
        viewer.print();
        FAIL() << "printing to a missing printer succeeded";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("NAO_EXISTE"))
            || error.message().startsWith(QStringLiteral("Nenhuma impressora")))
            << error.what();
    }
}

TEST(ReportViewerWithoutReport, RenderAndPrintNeedABoundReport)
{
    ReportViewer viewer;
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_TRUE(viewer.statusText().isEmpty());
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_THROW(viewer.renderReport(), Error);
    EXPECT_THROW(viewer.print(), Error);
}

// The sample list with its amounts as drill cells of rows keyed by CODE, over two pages.
class ReportViewerDrillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sample.addRows(SampleReport::rowsPerPage() + 2);
        sample.report->layout().detail().setDrillRowField(QStringLiteral("CODE"));
        sample.report->layout()
            .element<ReportDataText>(QStringLiteral("amount"))
            .setDrillColumn(QStringLiteral("VALOR"));
        viewer.setReport(sample.report.get());
        viewer.resize(1000, 700);
        QObject::connect(&viewer, &ReportViewer::drillDownRequested,
            [this](const DrillKey &key) { requested.push_back(key); });
        viewer.renderReport();
    }
    void key(Qt::Key key) { QTest::keyClick(&viewer, key); }
    QString selectedRow() const
    {
        const int cell = viewer.selectedCell();
        return cell < 0 ? QString() : viewer.drillCells().cells()[std::size_t(cell)].key.row;
    }

    SampleReport sample;
    ReportViewer viewer;
    std::vector<DrillKey> requested;
};

TEST_F(ReportViewerDrillTest, ClicksAndKeysSelectAmountsAndAskForTheirDrillDown)
{
    const int rows = SampleReport::rowsPerPage();
    const auto centre = [this](int cell) {
        return viewer.viewportRect(viewer.drillCells().cells()[std::size_t(cell)].area).center();
    };
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, centre(0));
    EXPECT_EQ(selectedRow(), QStringLiteral("C1"));
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(viewer.selectedCell(), -1) << "a click beside the page drops the selection";
    key(Qt::Key_Return);
    EXPECT_TRUE(requested.empty()) << "Enter without a selection asks for nothing";

    struct Step {
        const char *name;
        std::function<void()> action;
        int page;
        const char *row;
    };
    const Step steps[] = {
        { "click", [&] { QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, centre(1)); }, 1, "C2" },
        { "down", [&] { key(Qt::Key_Down); }, 1, "C3" },
        { "up", [&] { key(Qt::Key_Up); }, 1, "C2" },
        { "up", [&] { key(Qt::Key_Up); }, 1, "C1" },
        { "up from the first page's top stays", [&] { key(Qt::Key_Up); }, 1, "C1" },
        { "left has no amount", [&] { key(Qt::Key_Left); }, 1, "C1" },
        { "the last row", [&] { viewer.selectCell(rows - 1); }, 1, "" },
        { "down from the bottom goes over to the next page", [&] { key(Qt::Key_Down); }, 2, "" },
        { "up from its top comes back", [&] { key(Qt::Key_Up); }, 1, "" },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(viewer.currentPage(), step.page);
        const QString expected = *step.row ? QString::fromLatin1(step.row)
                                           : QStringLiteral("C%1").arg(step.page == 1 ? rows : rows + 1);
        EXPECT_EQ(selectedRow(), expected);
    }

    key(Qt::Key_Return);
    QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, centre(2));
    const std::vector<DrillKey> expected { { QStringLiteral("C%1").arg(rows), QStringLiteral("VALOR") },
        { QStringLiteral("C3"), QStringLiteral("VALOR") } };
    EXPECT_EQ(requested, expected);
}

} // namespace
