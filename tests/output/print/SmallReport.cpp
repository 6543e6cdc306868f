/*
 * Builds a report whose page count is known in advance: the constructor sets up page, bands and
 * fields, then adds just enough rows to reach the requested number of pages.
 */
#include "SmallReport.h"

#include "ReportDataText.h"
#include "ReportLabel.h"

#include <cmath>

using namespace mc;
using namespace mc::literals;

SmallReport::SmallReport(int pages)
    : report(std::make_unique<Report>(QStringLiteral("small")))
{
    ReportLayout &layout = report->layout();
    layout.pageSetup().setPaperSize(210.0_mm, 297.0_mm);
    layout.pageSetup().setOrientation(QPageLayout::Portrait);
    layout.pageSetup().setMargins(
        Millimetres(kMargin), Millimetres(kMargin), Millimetres(kMargin), Millimetres(kMargin));
    layout.setMainPipeline(QStringLiteral("rows"));
    // The report gets the address of the member rows, so a SmallReport must stay where it was
    // built.
    report->setPipeline(QStringLiteral("rows"), &rows);

    ReportBand &header = layout.header();
    header.setHeight(Millimetres(kHeaderHeight));
    auto &title = header.add<ReportLabel>(QStringLiteral("title"));
    title.setCaption(QStringLiteral("Relatório de teste"));
    title.style().pointSize = 16;
    title.style().bold = true;
    title.setGeometry(0_mm, 2_mm, 150_mm, 10_mm);

    ReportBand &detail = layout.detail();
    detail.setHeight(Millimetres(kDetailHeight));
    auto &line = detail.add<ReportDataText>(QStringLiteral("linha"));
    line.setDataField(QString(), QStringLiteral("LINHA"));
    line.style().pointSize = 14;
    line.setGeometry(0_mm, 5_mm, 120_mm, 8_mm);

    // One row more than the earlier pages hold: 2 pages need 10 * 1 + 1 = 11 rows.
    const int count = rowsPerPage() * (pages - 1) + 1;
    for (int n = 1; n <= count; ++n)
        rows.addRow({ QStringLiteral("Linha %1").arg(n) });
}

int SmallReport::rowsPerPage()
{
    // 297 - 20 - 20 = 257 mm, and 257 / 25 = 10.28 gives 10 rows. The small addition keeps an
    // exact quotient from rounding down.
    const double body = 297.0 - 2 * kMargin - kHeaderHeight;
    return static_cast<int>(std::floor(body / kDetailHeight + 1e-9));
}
