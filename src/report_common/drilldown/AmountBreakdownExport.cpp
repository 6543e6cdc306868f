#include "AmountBreakdownExport.h"

#include "ExactAmount.h"

#include "AmountBreakdown.h"
#include "LayoutBuilder.h"
#include "MemoryRowSource.h"
#include "Report.h"
#include "ReportSystemVariable.h"
#include "XlsxWriter.h"

#include <QDateTime>

#include <algorithm>

namespace mc {

namespace {

const QString kAmountFormat = QStringLiteral("#,##0.00");

// Widths of the PDF columns in millimetres, by kind; the text columns share what is left.
double fixedWidth(AmountBreakdown::ColumnKind kind)
{
    switch (kind) {
    case AmountBreakdown::ColumnKind::Date:
        return 16;
    case AmountBreakdown::ColumnKind::Number:
        return 10;
    case AmountBreakdown::ColumnKind::Amount:
        return 22;
    case AmountBreakdown::ColumnKind::Text:
        break;
    }
    return 0;
}

QString totalsLine(const AmountBreakdown &breakdown)
{
    return QStringLiteral("%1 linha(s)   Débitos: %2   Créditos: %3   Total: %4")
        .arg(breakdown.rows().size())
        .arg(AmountBreakdown::amountText(breakdown.debitUnits()),
            AmountBreakdown::amountText(breakdown.creditUnits()), breakdown.totalText());
}

} // namespace

void AmountBreakdownExport::writeWorkbook(const AmountBreakdown &breakdown, const QString &fileName)
{
    XlsxWriter writer(fileName);
    const int sheet = writer.addWorksheet(QStringLiteral("Detalhamento"));
    writer.writeText(sheet, 0, 0, breakdown.title());
    const auto &columns = breakdown.columns();
    std::vector<double> widths(columns.size(), 10.0);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        writer.writeText(sheet, 2, int(column), columns[column].caption);
        widths[column] = std::max(widths[column], double(columns[column].caption.size() + 3));
    }
    int row = 3;
    for (int line = 0; line < int(breakdown.rows().size()); ++line, ++row) {
        const QVariantList &values = breakdown.rows()[std::size_t(line)];
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const QVariant &value = values.at(qsizetype(column));
            if (value.isNull())
                continue;
            switch (columns[column].kind) {
            case AmountBreakdown::ColumnKind::Date:
                writer.writeDateTime(sheet, row, int(column), QDateTime(value.toDate(), QTime(0, 0)));
                widths[column] = std::max(widths[column], 12.0);
                break;
            case AmountBreakdown::ColumnKind::Amount:
                writer.writeNumber(
                    sheet, row, int(column), ExactAmount::currencyOf(value.toLongLong()), kAmountFormat);
                widths[column] = std::max(widths[column], 16.0);
                break;
            case AmountBreakdown::ColumnKind::Number:
                writer.writeNumber(sheet, row, int(column), double(value.toLongLong()));
                break;
            case AmountBreakdown::ColumnKind::Text: {
                const QString text = value.toString();
                writer.writeText(sheet, row, int(column), text);
                widths[column] = std::min(60.0, std::max(widths[column], double(text.size() + 2)));
                break;
            }
            }
        }
    }
    // Totals under the amount columns, the last two.
    const int debit = int(columns.size()) - 2;
    ++row;
    writer.writeText(sheet, row, debit - 1, QStringLiteral("Totais"));
    writer.writeNumber(sheet, row, debit, ExactAmount::currencyOf(breakdown.debitUnits()), kAmountFormat);
    writer.writeNumber(
        sheet, row, debit + 1, ExactAmount::currencyOf(breakdown.creditUnits()), kAmountFormat);
    ++row;
    writer.writeText(sheet, row, debit - 1, QStringLiteral("Total (débitos - créditos)"));
    writer.writeNumber(sheet, row, debit, double(breakdown.totalCents()) / 100.0, kAmountFormat);
    for (std::size_t column = 0; column < columns.size(); ++column)
        writer.setColumnWidth(sheet, int(column), widths[column]);
    writer.commit();
}

void AmountBreakdownExport::writePdf(const AmountBreakdown &breakdown, const QString &fileName)
{
    const auto &columns = breakdown.columns();
    QStringList fields;
    for (std::size_t column = 0; column < columns.size(); ++column)
        fields << QStringLiteral("C%1").arg(column);
    MemoryRowSource rows(fields);
    for (int line = 0; line < int(breakdown.rows().size()); ++line) {
        QVariantList texts;
        for (int column = 0; column < int(columns.size()); ++column)
            texts << breakdown.displayText(line, column);
        rows.addRow(texts);
    }

    Report report(QStringLiteral("detalhamento"));
    ReportLayout &layout = report.layout();
    PageSetup &page = layout.pageSetup();
    page.setPaperSize(Millimetres(210.0), Millimetres(297.0));
    page.setOrientation(QPageLayout::Portrait);
    page.setMargins(Millimetres(10), Millimetres(10), Millimetres(10), Millimetres(10));
    layout.setMainPipeline(QStringLiteral("linhas"));
    report.setPipeline(QStringLiteral("linhas"), &rows);
    const double width = 190.0;

    double fixed = 0;
    int texts = 0;
    for (const auto &column : columns) {
        fixed += fixedWidth(column.kind) + 1;
        texts += column.kind == AmountBreakdown::ColumnKind::Text ? 1 : 0;
    }
    const double textWidth = texts > 0 ? (width - fixed - texts) / texts : 0;

    ReportBand &headerBand = layout.header();
    headerBand.setHeight(Millimetres(16));
    LayoutBuilder header(headerBand);
    header.label(QStringLiteral("titulo"), breakdown.title(), 0, 1, width, 10).style().bold = true;
    header.line(QStringLiteral("linhaTitulo"), 8.5, width);
    ReportBand &detailBand = layout.detail();
    detailBand.setHeight(Millimetres(3.6));
    LayoutBuilder detail(detailBand);
    double left = 0;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const auto kind = columns[column].kind;
        const double columnWidth = kind == AmountBreakdown::ColumnKind::Text ? textWidth : fixedWidth(kind);
        const auto alignment
            = kind == AmountBreakdown::ColumnKind::Amount || kind == AmountBreakdown::ColumnKind::Number
            ? HorizontalAlignment::Right
            : HorizontalAlignment::Left;
        header
            .label(QStringLiteral("cabecalho%1").arg(column), columns[column].caption, left, 10, columnWidth,
                7, alignment)
            .style()
            .bold
            = true;
        detail.data(QStringLiteral("coluna%1").arg(column), QString(), fields.at(qsizetype(column)), left,
            0.3, columnWidth, 6, alignment);
        left += columnWidth + 1;
    }
    header.line(QStringLiteral("linhaCabecalho"), 14, width);

    ReportBand &summaryBand = layout.summary();
    summaryBand.setHeight(Millimetres(8));
    LayoutBuilder summary(summaryBand);
    summary.line(QStringLiteral("linhaTotal"), 1, width);
    summary
        .label(QStringLiteral("totais"), totalsLine(breakdown), 0, 2.5, width, 8, HorizontalAlignment::Right)
        .style()
        .bold
        = true;

    ReportBand &footerBand = layout.footer();
    footerBand.setHeight(Millimetres(6));
    auto &pageNumber = footerBand.add<ReportSystemVariable>(QStringLiteral("pagina"));
    pageNumber.setVariable(SystemVariableKind::PageNOfM);
    pageNumber.setGeometry(Millimetres(width - 40), Millimetres(1.5), Millimetres(40), Millimetres(4));
    pageNumber.style().pointSize = 7;
    pageNumber.style().alignment = HorizontalAlignment::Right;

    report.setDevice(DeviceType::PdfFile);
    report.setOutputFileName(fileName);
    report.print();
}

} // namespace mc
