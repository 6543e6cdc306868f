/*
 * Builds a small landscape report with known rows and positions for tests to render and measure.
 * The constructor lays out the bands and binds two in-memory row sources; addRows then supplies
 * the main rows, so a fresh object has its company row but no detail rows. The report is given the
 * addresses of the object's own members, so the object must stay in place while the report is in
 * use.
 */
#include "SampleReport.h"

#include "ReportDataText.h"
#include "ReportLabel.h"
#include "ReportLine.h"
#include "ReportSystemVariable.h"

#include <cmath>

using namespace mc;
using namespace mc::literals;

SampleReport::SampleReport()
    : report(std::make_unique<Report>(QStringLiteral("sample")))
{
    ReportLayout &layout = report->layout();
    // The size is given upright and the orientation turns it, so the page is 297 mm wide and 210
    // mm high; rowsPerPage relies on that 210.
    layout.pageSetup().setPaperSize(210.0_mm, 297.0_mm);
    layout.pageSetup().setOrientation(QPageLayout::Landscape);
    // The order is top, bottom, left, right. 297 - 6.35 - 3.81 leaves 286.84 mm across, enough for
    // the 286 mm rule.
    layout.pageSetup().setMargins(Millimetres(kTop), 6.35_mm, Millimetres(kLeft), 3.81_mm);
    layout.setMainPipeline(QStringLiteral("rows"));
    report->setPipeline(QStringLiteral("rows"), &rows);
    report->setPipeline(QStringLiteral("company"), &company);
    company.addRow({ QStringLiteral("12.345.678/0001-90"), QStringLiteral("Empresa Exemplo") });

    ReportBand &header = layout.header();
    header.setHeight(Millimetres(kHeaderHeight));
    auto &title = header.add<ReportLabel>(QStringLiteral("title"));
    title.setCaption(QStringLiteral("Movimento Contábil Mensal"));
    title.style().pointSize = 14;
    title.style().bold = true;
    title.style().alignment = HorizontalAlignment::Right;
    title.setGeometry(150_mm, 2_mm, 130_mm, 7_mm);
    auto &cgc = header.add<ReportDataText>(QStringLiteral("cgc"));
    cgc.setDataField(QStringLiteral("company"), QStringLiteral("CGC"));
    cgc.style().pointSize = 8;
    cgc.setGeometry(0_mm, 10_mm, 60_mm, 4_mm);
    auto &heading = header.add<ReportLabel>(QStringLiteral("amountHeading"));
    heading.setCaption(QStringLiteral("Valor"));
    heading.style().pointSize = 7;
    heading.style().alignment = HorizontalAlignment::Right;
    heading.setGeometry(Millimetres(kAmountLeft), 15_mm, Millimetres(kAmountWidth), 4_mm);
    auto &rule = header.add<ReportLine>(QStringLiteral("rule"));
    // 19.5 + 0.5 ends exactly at the 20 mm header height. The viewer's sharpness test searches for
    // the line at 19.5, so change both together.
    rule.setGeometry(0_mm, 19.5_mm, 286_mm, 0.5_mm);

    ReportBand &detail = layout.detail();
    detail.setHeight(Millimetres(kDetailHeight));
    // The empty pipeline name binds the field to the main pipeline. The reference returned lets
    // the caller style the field further, as the amount needs.
    const auto field = [&detail](const QString &name, const QString &fieldName, double left,
                           double width) -> ReportDataText & {
        auto &text = detail.add<ReportDataText>(name);
        text.setDataField(QString(), fieldName);
        text.style().pointSize = 8;
        text.setGeometry(Millimetres(left), 0.5_mm, Millimetres(width), 3.5_mm);
        return text;
    };
    field(QStringLiteral("code"), QStringLiteral("CODE"), 0, 20);
    field(QStringLiteral("name"), QStringLiteral("NAME"), 22, 90);
    auto &amount = field(QStringLiteral("amount"), QStringLiteral("AMOUNT"), kAmountLeft, kAmountWidth);
    // The section for negatives has no minus sign, so row 2 (-2001) prints as a plain magnitude
    // and SIDE carries the sign.
    amount.setDisplayFormat(QStringLiteral("#,0.00;#,0.00"));
    amount.style().alignment = HorizontalAlignment::Right;
    field(QStringLiteral("side"), QStringLiteral("SIDE"), kAmountLeft + kAmountWidth + 0.5, 3);

    ReportBand &footer = layout.footer();
    footer.setHeight(Millimetres(kFooterHeight));
    auto &user = footer.add<ReportDataText>(QStringLiteral("user"));
    user.setDataField(QString(), QStringLiteral("USUARIO"));
    user.style().pointSize = 8;
    user.setGeometry(0_mm, 1_mm, 40_mm, 4_mm);
    auto &printed = footer.add<ReportSystemVariable>(QStringLiteral("printed"));
    printed.setVariable(SystemVariableKind::PrintDateTime);
    printed.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    printed.style().pointSize = 8;
    printed.setGeometry(100_mm, 1_mm, 40_mm, 4_mm);
    auto &page = footer.add<ReportSystemVariable>(QStringLiteral("page"));
    page.setVariable(SystemVariableKind::PageNOfM);
    page.style().pointSize = 8;
    page.style().alignment = HorizontalAlignment::Right;
    page.setGeometry(240_mm, 1_mm, 46_mm, 4_mm);

    ReportBand &summary = layout.summary();
    summary.setHeight(Millimetres(kSummaryHeight));
    auto &end = summary.add<ReportLabel>(QStringLiteral("end"));
    end.setCaption(QStringLiteral("Fim do relatório"));
    end.style().pointSize = 9;
    end.setGeometry(0_mm, 2_mm, 80_mm, 5_mm);
}

void SampleReport::addRows(int count)
{
    // Values follow the column order of the row source; NOTE gets none. Row 1 is C1, 1000.5, D and
    // row 2 is C2, -2001, C. A second call starts again at C1.
    for (int n = 1; n <= count; ++n) {
        const double magnitude = n * 1000.5;
        rows.addRow({ QStringLiteral("C%1").arg(n), QStringLiteral("Conta %1").arg(n),
            n % 2 == 0 ? -magnitude : magnitude, n % 2 == 0 ? QStringLiteral("C") : QStringLiteral("D"),
            QStringLiteral("ANA") });
    }
}

int SampleReport::rowsPerPage()
{
    // 210 - 6.35 - 6.35 - 20 - 6 = 171.3 mm, and 171.3 / 4 = 42.825 gives 42 lines. The tiny
    // addend keeps a quotient that rounding left just under a whole number from losing a line.
    const double body = 210.0 - kTop - 6.35 - kHeaderHeight - kFooterHeight;
    return static_cast<int>(std::floor(body / kDetailHeight + 1e-9));
}
