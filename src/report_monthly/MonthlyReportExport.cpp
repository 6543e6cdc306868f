/*
 * Turns the rows of a prepared monthly report into a CSV file or a workbook by filling in a
 * ReportRowExport, which does the writing. Both outputs share one column list: field names come
 * from a fixed table, month headings are worked out from the base month, and the two run side by
 * side from the oldest month on. The workbook also gets a title, header lines and a number format
 * that follow the layout of the run.
 */
#include "MonthlyReportExport.h"

#include "MonthlyReportOptions.h"
#include "PreparedReport.h"

#include <QDate>

namespace mc {

namespace {

// Pairs by position with monthHeadings(): entry 0 is eleven months before the base month, entry 11
// the base month itself. Reordering one without the other puts amounts under the wrong month.
const char *const kMonthColumns[12] = { "MES_11", "MES_10", "MES_9", "MES_8", "MES_7", "MES_6", "MES_5",
    "MES_4", "MES_3", "MES_2", "MES_1", "MES_ATUAL" };

// The CSV carries no month headings: any base month gives its fields.
std::vector<ExportColumn> csvColumns(bool movement)
{
    return MonthlyReportExport::columns(movement, 1, 2000);
}

} // namespace

std::vector<ExportColumn> MonthlyReportExport::columns(bool movement, int month, int year)
{
    using Kind = ExportColumn::Kind;
    std::vector<ExportColumn> result { { QStringLiteral("Classificação"), QStringLiteral("CLASSIFICACAO"),
                                           Kind::Level },
        { QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), Kind::Text } };
    const QStringList headings = monthHeadings(month, year);
    for (int i = 0; i < 12; ++i)
        result.push_back({ headings.at(i), QString::fromLatin1(kMonthColumns[i]), Kind::SignedAmount });
    if (movement)
        result.push_back({ QStringLiteral("Total"), QStringLiteral("VALOR_TOTAL"), Kind::SignedAmount });
    return result;
}

void MonthlyReportExport::writeCsv(
    Query &query, bool movement, const QString &fileName, const ProgressControl &control)
{
    ReportRowExport rows;
    rows.rows = &query;
    rows.csvColumns = csvColumns(movement);
    rows.writeCsv(fileName, control);
}

QStringList MonthlyReportExport::monthHeadings(int month, int year)
{
    static const char *const abbreviations[12]
        = { "JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ" };
    // Counting from the first of the month keeps addMonths() from having to shorten a day. Base
    // month 3 of 2025 gives "ABR/2024" at offset 11 and "MAR/2025" at offset 0. The month must be
    // 1 to 12, since date.month() indexes the abbreviations.
    const QDate base(year, month, 1);
    QStringList headings;
    for (int offset = 11; offset >= 0; --offset) {
        const QDate date = base.addMonths(-offset);
        headings << QString::fromLatin1(abbreviations[date.month() - 1]) + QLatin1Char('/')
                + QString::number(date.year());
    }
    return headings;
}

// The three sections serve positive, negative and zero amounts, so -1234.5 shows as "1,234.50 C".
QString MonthlyReportExport::amountFormat(bool movement)
{
    // Positive amounts are debits, negative ones credits, both shown without a sign as the pages
    // show them. The balance layout marks no zero; "_D" keeps the room of the mark.
    return movement ? QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" _\"")
                    : QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" \"_D");
}

void MonthlyReportExport::writeXlsx(const PreparedReport &prepared, const MonthlyReportOptions &options,
    const QString &fileName, const ProgressControl &control)
{
    rowExport(prepared, options).writeWorkbook(fileName, control);
}

ReportRowExport MonthlyReportExport::rowExport(
    const PreparedReport &prepared, const MonthlyReportOptions &options)
{
    const ReportHeader &header = prepared.header;
    const bool movement = options.layout == MonthlyLayout::Movement;
    const QStringList checkCaptions
        = { QStringLiteral("Desconsiderar movimento de encerramento do exercício"),
              QStringLiteral("Imprimir Todos Níveis"), QStringLiteral("Não Relacionar o Mês Atual"),
              QStringLiteral("Relacionar Contas Inativas") };
    QStringList marks;
    for (qsizetype i = 0; i < checkCaptions.size(); ++i) {
        // Marks and captions pair by position; a header with fewer marks than captions leaves the
        // remaining ones unchecked.
        const bool checked = i < header.checkMarks.size() && header.checkMarks.at(i);
        marks << (checked ? QStringLiteral("[X] ") : QStringLiteral("[  ] ")) + checkCaptions.at(i);
    }
    ReportWorkbookWriter::Layout layout;
    layout.sheetName = QStringLiteral("Relatorio");
    layout.title = movement ? QStringLiteral("Movimento Contábil Mensal")
                            : QStringLiteral("Movimento Contábil Mensal (Saldo)");
    layout.headerLines = { { QStringLiteral("Empresa:"), header.company.caption },
        { QStringLiteral("Filial:"), header.branches }, { QStringLiteral("Referência:"), header.reference },
        { QStringLiteral("Opções:"), marks.join(QStringLiteral("   ")) } };
    layout.columns = columns(movement, options.month, options.year);
    layout.amountFormat = amountFormat(movement);
    ReportRowExport rows;
    // Only the address is kept, so the query must stay alive until the export has been written.
    rows.rows = &prepared.rows;
    rows.csvColumns = csvColumns(movement);
    rows.workbook = std::move(layout);
    return rows;
}

} // namespace mc
