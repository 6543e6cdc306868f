/*
 * Writes a breakdown already read to a workbook or to a portrait A4 PDF. Both go through the same
 * columns and let the column kind decide format, width and alignment. The workbook gets typed
 * values, so dates and amounts can still be sorted and summed; the PDF gets finished display
 * texts, put in a row source in memory that a small report layout prints. Totals are taken from
 * the breakdown, not summed again. Progress and cancelling go through the control passed in, once
 * per line or as pages are reported.
 */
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
// Debits less credits, without a sign, as the window and the PDF show the total.
const QString kTotalFormat = QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00");

// Width of a PDF column in millimetres, by kind; the text columns share what is left.
double fixedWidth(AmountBreakdown::ColumnKind kind)
{
    switch (kind) {
    case AmountBreakdown::ColumnKind::Date:
        return 16;
    case AmountBreakdown::ColumnKind::Reference:
        return 16;
    case AmountBreakdown::ColumnKind::Number:
        return 10;
    case AmountBreakdown::ColumnKind::Amount:
        return 22;
    case AmountBreakdown::ColumnKind::Text:
        break;
    }
    // Zero keeps a text column out of the fixed sum in writePdf, which gives it a share of the
    // remaining room.
    return 0;
}

bool isRightAligned(AmountBreakdown::ColumnKind kind)
{
    // References are right-aligned even when they are text, so that numbers and texts in that
    // column end at the same edge.
    return kind != AmountBreakdown::ColumnKind::Date && kind != AmountBreakdown::ColumnKind::Text;
}

// Room between two PDF columns: a right-aligned one followed by a left-aligned one needs more, or
// their headings ("Filial", "Conta") read as one word.
double gapAfter(AmountBreakdown::ColumnKind kind, AmountBreakdown::ColumnKind next)
{
    // Filial followed by Conta gets 3 mm; Débito followed by Crédito 1.5 mm.
    return isRightAligned(kind) && !isRightAligned(next) ? 3.0 : 1.5;
}

// The history gets the larger share of the room the text columns share.
double textShare(const QString &caption)
{
    // Recognised by the caption AmountBreakdown::read gives it; a change there must be made here
    // too, or the column falls back to the smaller share.
    return caption == QStringLiteral("Histórico") ? 3.0 : 2.0;
}

} // namespace

// Title in row 0, account in row 1, headings in row 2, lines from row 3. Without a single account
// row 1 stays empty, so the other rows do not move.
void AmountBreakdownExport::writeWorkbook(
    const AmountBreakdown &breakdown, const QString &fileName, const ProgressControl &control)
{
    XlsxWriter writer(fileName);
    const int sheet = writer.addWorksheet(QStringLiteral("Detalhamento"));
    writer.writeText(sheet, 0, 0, breakdown.title());
    if (!breakdown.account().isEmpty())
        writer.writeText(sheet, 1, 0, QStringLiteral("Conta: ") + breakdown.account());
    const auto &columns = breakdown.columns();
    std::vector<double> widths(columns.size(), 10.0);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        writer.writeText(sheet, 2, int(column), columns[column].caption);
        // Room for the heading plus three characters, at least 10 in all: "Lançamento" gives 13.
        // The values below can widen it further.
        widths[column] = std::max(widths[column], double(columns[column].caption.size() + 3));
    }
    int row = 3;
    for (int line = 0; line < int(breakdown.rows().size()); ++line, ++row) {
        const QVariantList &values = breakdown.rows()[std::size_t(line)];
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const QVariant &value = values.at(qsizetype(column));
            // The cell stays empty; writing it would turn a missing amount into 0.
            if (value.isNull())
                continue;
            switch (columns[column].kind) {
            case AmountBreakdown::ColumnKind::Date:
                writer.writeDateTime(sheet, row, int(column), QDateTime(value.toDate(), QTime(0, 0)));
                widths[column] = std::max(widths[column], 12.0);
                break;
            case AmountBreakdown::ColumnKind::Amount:
                // Units become currency here, 12345600 giving 1234.56. The cell can hold more
                // decimals than the two the format shows.
                writer.writeNumber(
                    sheet, row, int(column), ExactAmount::currencyOf(value.toLongLong()), kAmountFormat);
                widths[column] = std::max(widths[column], 16.0);
                break;
            case AmountBreakdown::ColumnKind::Number:
                writer.writeNumber(sheet, row, int(column), double(value.toLongLong()));
                break;
            case AmountBreakdown::ColumnKind::Reference:
                // AmountBreakdown stores a qint64 only for plain digits; other references go on to
                // the text case.
                if (value.typeId() == QMetaType::LongLong) {
                    writer.writeNumber(sheet, row, int(column), double(value.toLongLong()));
                    break;
                }
                [[fallthrough]];
            case AmountBreakdown::ColumnKind::Text: {
                const QString text = value.toString();
                writer.writeText(sheet, row, int(column), text);
                // Two characters of margin, capped at 60: a text of 20 asks for 22, one of 80 gets
                // 60.
                widths[column] = std::min(60.0, std::max(widths[column], double(text.size() + 2)));
                break;
            }
            }
        }
        // A cancel here leaves by exception, before commit() is reached.
        control.step(line + 1);
    }
    // Totals under the amount columns, the last two.
    const int debit = int(columns.size()) - 2;
    // The row counter already stands just past the lines, so this leaves one blank: 5 lines fill
    // rows 3 to 7, and the totals go to rows 9 and 10.
    ++row;
    writer.writeText(sheet, row, debit - 1, QStringLiteral("Totais"));
    writer.writeNumber(sheet, row, debit, ExactAmount::currencyOf(breakdown.debitUnits()), kAmountFormat);
    writer.writeNumber(
        sheet, row, debit + 1, ExactAmount::currencyOf(breakdown.creditUnits()), kAmountFormat);
    ++row;
    writer.writeText(sheet, row, debit - 1, QStringLiteral("Total (débitos - créditos)"));
    // Written with its sign, so it can be calculated with; the format's second section replaces
    // the minus with a letter, showing -12.5 as 12.50 C.
    writer.writeNumber(sheet, row, debit, double(breakdown.totalCents()) / 100.0, kTotalFormat);
    // Widths are known only once all the lines have been measured.
    for (std::size_t column = 0; column < columns.size(); ++column)
        writer.setColumnWidth(sheet, int(column), widths[column]);
    writer.commit();
}

void AmountBreakdownExport::writePdf(
    const AmountBreakdown &breakdown, const QString &fileName, const ProgressControl &control)
{
    const QString pipeline = QStringLiteral("linhas");
    const auto &columns = breakdown.columns();
    QStringList fields;
    // Fields are named by position, C0, C1 and so on; the detail elements below refer to the same
    // names.
    for (std::size_t column = 0; column < columns.size(); ++column)
        fields << QStringLiteral("C%1").arg(column);
    // The report gets only a pointer to the rows. Declared before it, they are still there while
    // it prints and are destroyed after it.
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
    layout.setMainPipeline(pipeline);
    report.setPipeline(pipeline, &rows);
    // The 210 mm sheet less its two 10 mm margins.
    const double width = 190.0;

    // First pass: adds up fixed widths and gaps, and the shares of the text columns. Entries with
    // an account column take 86 mm of columns and 10.5 of gaps, leaving 93.5 mm for 5 shares: 37.4
    // for the account and 56.1 for the history.
    double fixed = 0;
    double shares = 0;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const auto kind = columns[column].kind;
        fixed += fixedWidth(kind);
        if (column + 1 < columns.size())
            fixed += gapAfter(kind, columns[column + 1].kind);
        shares += kind == AmountBreakdown::ColumnKind::Text ? textShare(columns[column].caption) : 0;
    }
    const double textRoom = std::max(0.0, width - fixed);

    const bool withAccount = !breakdown.account().isEmpty();
    // The account line, when there is one, pushes the headings down by 4.5 mm.
    const double headingsTop = withAccount ? 14.5 : 10;
    ReportBand &headerBand = layout.header();
    headerBand.setHeight(Millimetres(headingsTop + 6));
    LayoutBuilder header(headerBand);
    header.label(QStringLiteral("titulo"), breakdown.title(), 0, 1, width, 10).style().bold = true;
    header.line(QStringLiteral("linhaTitulo"), 8.5, width);
    if (withAccount)
        header.label(
            QStringLiteral("conta"), QStringLiteral("Conta: ") + breakdown.account(), 0, 9.5, width, 8);
    ReportBand &detailBand = layout.detail();
    detailBand.setHeight(Millimetres(3.6));
    // The height suits one line of 6 pt; stretching is on for the text columns, which are memos.
    detailBand.setStretches(true);
    LayoutBuilder detail(detailBand);
    double left = 0;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const auto kind = columns[column].kind;
        const bool text = kind == AmountBreakdown::ColumnKind::Text;
        // Shares can be 0, as for daily totals without the account column, but the division is
        // made only for a text column, which has added its own share.
        const double columnWidth
            = text ? textRoom * textShare(columns[column].caption) / shares : fixedWidth(kind);
        const auto alignment = isRightAligned(kind) ? HorizontalAlignment::Right : HorizontalAlignment::Left;
        header
            .label(QStringLiteral("cabecalho%1").arg(column), columns[column].caption, left, headingsTop,
                columnWidth, 7, alignment)
            .style()
            .bold
            = true;
        const QString name = QStringLiteral("coluna%1").arg(column);
        if (text)
            detail.memo(name, pipeline, fields.at(qsizetype(column)), left, 0.3, columnWidth, 6);
        else
            detail.data(name, pipeline, fields.at(qsizetype(column)), left, 0.3, columnWidth, 6, alignment);
        // Uses the same gaps as the first pass; otherwise the last column would not end at the
        // right margin.
        if (column + 1 < columns.size())
            left += columnWidth + gapAfter(kind, columns[column + 1].kind);
    }
    header.line(QStringLiteral("linhaCabecalho"), headingsTop + 4, width);

    ReportBand &summaryBand = layout.summary();
    summaryBand.setHeight(Millimetres(8));
    LayoutBuilder summary(summaryBand);
    summary.line(QStringLiteral("linhaTotal"), 1, width);
    // The text already holds the count and the totals, so the layout needs no sums of its own.
    summary
        .label(
            QStringLiteral("totais"), breakdown.summaryText(), 0, 2.5, width, 8, HorizontalAlignment::Right)
        .style()
        .bold
        = true;

    ReportBand &footerBand = layout.footer();
    footerBand.setHeight(Millimetres(6));
    auto &pageNumber = footerBand.add<ReportSystemVariable>(QStringLiteral("pagina"));
    pageNumber.setVariable(SystemVariableKind::PageNOfM);
    // The box ends at the right margin, and the right-aligned number with it.
    pageNumber.setGeometry(Millimetres(width - 40), Millimetres(1.5), Millimetres(40), Millimetres(4));
    pageNumber.style().pointSize = 7;
    pageNumber.style().alignment = HorizontalAlignment::Right;

    // Connected before print(), which this has to follow page by page. The stop is requested with
    // cancel() rather than control.step(), whose exception would have to pass through a Qt signal.
    // The progress callback may be unset, hence the test.
    QObject::connect(&report, &Report::progress, [&report, &control](int pages) {
        if (control.progress)
            control.progress(pages);
        if (control.cancelled())
            report.cancel();
    });
    // Device and file name must be set before print(); the captured references hold because it
    // runs within this call.
    report.setDevice(DeviceType::PdfFile);
    report.setOutputFileName(fileName);
    report.print();
}

} // namespace mc
