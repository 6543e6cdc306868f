/*
 * Checks the report viewer's paging, zoom, scrolling, painting and printing against a sample
 * report whose measures are known. The fixture renders three pages and records the page and status
 * signals, so tests can compare both the viewer's state and what it announced. Expected pixel
 * sizes are worked out from millimetres, the viewer's logical DPI and the zoom, with small
 * tolerances for rounding. The last test uses a bare viewer, because the fixture binds a report.
 */
#include "ReportViewer.h"
#include "Error.h"
#include "SampleReport.h"
#include "UnitConverter.h"

#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>

using namespace mc;

namespace {

class ReportViewerTest : public ::testing::Test {
protected:
    // The signals are connected before renderReport, so the lists also hold what the first
    // rendering emits.
    void SetUp() override
    {
        // Two full pages and one more row: 42 * 2 + 1 = 85 rows, which makes the three pages the
        // tests expect.
        sample.addRows(SampleReport::rowsPerPage() * 2 + 1);
        viewer.setReport(sample.report.get());
        viewer.resize(1000, 700);
        QObject::connect(&viewer, &ReportViewer::pageChanged, [this](int page) { pages.push_back(page); });
        QObject::connect(&viewer, &ReportViewer::statusChanged,
            [this](const QString &status) { statuses.push_back(status); });
        viewer.renderReport();
    }

    // Pixels per millimetre at 100 percent; at 96 DPI this is 96 / 25.4, about 3.78.
    double realPixelsPerMm() const { return viewer.logicalDpiX() / UnitConverter::kMillimetresPerInch; }

    // Declared before the viewer so that it is destroyed after it; the viewer holds a plain
    // pointer to the sample's report.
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
    // Each step starts from the page the previous one left, so the order matters: "prior" gives 2
    // because the two steps before it ended on page 3.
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
        // Emptying both lists makes the comparisons below demand exactly one signal of each kind
        // per step.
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
    // The dead space is the gap around the page and counts on both sides.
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
        // 297 mm is the page width after the turn to landscape. At 96 DPI and 50 percent that is
        // about 561 pixels.
        EXPECT_NEAR(viewer.pageSizeInPixels().width(), 297.0 * realPixelsPerMm() * percent / 100.0, 1.0);
    }
}

TEST_F(ReportViewerTest, ScrollBarsCoverThePageAndItsMargins)
{
    viewer.setZoomPercentage(150);
    QScrollBar *vertical = viewer.verticalScrollBar();
    QScrollBar *horizontal = viewer.horizontalScrollBar();
    const QSize page = viewer.pageSizeInPixels();
    // The range is the page plus both gaps, less what the viewport already shows, so the far gap
    // can be scrolled into view too.
    EXPECT_EQ(vertical->maximum(), page.height() + 2 * viewer.deadSpace() - viewer.viewport()->height());
    EXPECT_EQ(horizontal->maximum(), page.width() + 2 * viewer.deadSpace() - viewer.viewport()->width());
    EXPECT_GT(vertical->singleStep(), 0);
    vertical->setValue(vertical->value() + 10 * vertical->singleStep());
    // This also relies on the bar standing at 0 after the zoom change.
    EXPECT_EQ(vertical->value(), 10 * vertical->singleStep());
    vertical->setValue(vertical->maximum() + 100);
    EXPECT_EQ(vertical->value(), vertical->maximum());
}

// Dark pixels down one column of an image between two rows.
int darkRows(const QImage &image, int column, int top, int bottom, int *greyRows)
{
    int dark = 0;
    *greyRows = 0;
    // The bottom row is excluded. Values below 80 count as dark, 80 to 229 as grey, and lighter
    // ones as background that is not counted.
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
        // Puts the rule about 100 pixels below the viewport's top, inside the rows 80 to 119
        // searched below. The scroll bar clamps a negative value to 0.
        viewer.verticalScrollBar()->setValue(static_cast<int>(ruleY) - 100);
        const QImage image = viewer.viewport()->grab().toImage();
        // Viewport coordinates, hence the horizontal scroll is subtracted. The column lies 5 mm
        // inside the left margin, where the rule runs.
        const int column = viewer.deadSpace() - viewer.horizontalScrollBar()->value()
            + static_cast<int>((SampleReport::kLeft + 5) * scale);
        int grey = 0;
        const int dark = darkRows(image, column, 80, 120, &grey);
        // Points to millimetres to pixels: 0.75 pt is about 0.26 mm, so at 96 DPI one pixel at 100
        // percent and four at 400.
        const double expected = 0.75 * 25.4 / 72.0 * scale;
        EXPECT_NEAR(dark, expected, 1.5) << "line thickness follows the zoom";
        // Two grey rows allow one softened edge above and one below the line.
        EXPECT_LE(grey, 2) << "edges stay sharp, not a scaled-up bitmap";
    }
}

TEST_F(ReportViewerTest, PrintGoesThroughTheReportsPrinterPath)
{
    sample.report->setPrinterName(QStringLiteral("NAO_EXISTE"));
    // A dialog would wait for a user and block the test.
    sample.report->setShowPrintDialog(false);
    try {
        viewer.print();
        FAIL() << "printing to a missing printer succeeded";
    } catch (const Error &error) {
        // Either message will do, since the machine running the test may have no printer at all.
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
    // Without a report, navigation is silently ignored, while rendering and printing throw.
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_THROW(viewer.renderReport(), Error);
    EXPECT_THROW(viewer.print(), Error);
}

} // namespace
