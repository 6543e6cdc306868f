/*
 * Describes how trial balance rows become a CSV file or a workbook, and leaves the writing to the
 * shared writers. rowExport() is the centre: it gathers both column lists, the header lines and
 * the closing totals into one description tied to the run's open query. writeXlsx() uses that
 * description, while writeCsv() needs only the rows and the CSV columns.
 */
#include "TrialBalanceExport.h"

#include "Error.h"
#include "PreparedReport.h"
#include "Query.h"

namespace mc {

namespace {

using Kind = ExportColumn::Kind;

const ExportColumn kClassification { QStringLiteral("Classificação"), QStringLiteral("CLASSIFICACAO"),
    Kind::Level };
const ExportColumn kCode { QStringLiteral("Conta"), QStringLiteral("CONTA"), Kind::Text };
// Shared by both column lists, so CSV and workbook show the same amounts in the same order.
// Balances carry a sign; debits and credits do not.
const std::vector<ExportColumn> kAmounts {
    { QStringLiteral("Saldo Anterior"), QStringLiteral("SALDO_ANTERIOR"), Kind::SignedAmount },
    { QStringLiteral("Débitos"), QStringLiteral("VALOR_DEBITO"), Kind::PlainAmount },
    { QStringLiteral("Créditos"), QStringLiteral("VALOR_CREDITO"), Kind::PlainAmount },
    { QStringLiteral("Saldo Atual"), QStringLiteral("SALDO_ATUAL"), Kind::SignedAmount },
};

int fieldIndex(const Query &rows, const QString &field)
{
    const int index = rows.fieldIndex(field);
    if (index < 0)
        throw Error(QStringLiteral("A consulta do balancete não tem a coluna %1.").arg(field));
    return index;
}

// Null stays an empty optional instead of turning into zero, so the two remain distinct for the
// writer.
std::optional<double> amountOf(const FieldValue &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.asFloat());
}

} // namespace

std::vector<ExportColumn> TrialBalanceExport::csvColumns()
{
    std::vector<ExportColumn> columns { kClassification, kCode,
        { QStringLiteral("Nível"), QStringLiteral("NIVEL"), Kind::Number },
        { QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), Kind::Text } };
    columns.insert(columns.end(), kAmounts.begin(), kAmounts.end());
    return columns;
}

// Differs from the CSV list in two ways: there is no level column, and the description comes from
// the indented field.
std::vector<ExportColumn> TrialBalanceExport::workbookColumns()
{
    std::vector<ExportColumn> columns { kClassification, kCode,
        { QStringLiteral("Descrição"), QStringLiteral("DESCRICAO_RECUADA"), Kind::Text } };
    columns.insert(columns.end(), kAmounts.begin(), kAmounts.end());
    return columns;
}

// Leaves the workbook part unset, so this works from a bare query without a prepared report.
void TrialBalanceExport::writeCsv(Query &rows, const QString &fileName, const ProgressControl &control)
{
    ReportRowExport rowExport;
    rowExport.rows = &rows;
    rowExport.csvColumns = csvColumns();
    rowExport.writeCsv(fileName, control);
}

void TrialBalanceExport::writeXlsx(
    const PreparedReport &prepared, const QString &fileName, const ProgressControl &control)
{
    rowExport(prepared).writeWorkbook(fileName, control);
}

// The result points at the run's query and does not own it; the query must stay open until the
// writing is done.
ReportRowExport TrialBalanceExport::rowExport(const PreparedReport &prepared)
{
    const ReportHeader &header = prepared.header;
    // The order must match header.checkMarks, as captions and marks are paired by position.
    const QStringList checkCaptions
        = { QStringLiteral("Desconsiderar movimento de encerramento do exercício"),
              QStringLiteral("Imprimir todos os níveis"), QStringLiteral("Relacionar contas inativas") };
    QStringList marks;
    for (qsizetype i = 0; i < checkCaptions.size(); ++i) {
        // Missing marks count as unchecked: with two marks, the third caption still appears, with
        // an empty box.
        const bool checked = i < header.checkMarks.size() && header.checkMarks.at(i);
        marks << (checked ? QStringLiteral("[X] ") : QStringLiteral("[  ] ")) + checkCaptions.at(i);
    }
    ReportWorkbookWriter::Layout layout;
    layout.sheetName = QStringLiteral("Balancete");
    layout.title = QStringLiteral("Balancete de Verificação");
    layout.headerLines = { { QStringLiteral("Empresa:"), header.company.caption },
        { QStringLiteral("Filial:"), header.branches }, { QStringLiteral("Período:"), header.reference },
        { QStringLiteral("Opções:"), marks.join(QStringLiteral("   ")) } };
    layout.columns = workbookColumns();
    // The three sections cover positive, negative and zero: 1234.5 shows as 1,234.50 D, -1234.5 as
    // 1,234.50 C. Zero gets no letter but leaves the width of a D, so the figures stay aligned.
    layout.amountFormat = QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" \"_D");

    // Every row carries the period's totals; the last one read gives the closing line.
    Query &rows = prepared.rows;
    // Looked up now, so a missing totals column fails before any file is written.
    const int debits = fieldIndex(rows, QStringLiteral("TOTAL_DEBITO"));
    const int credits = fieldIndex(rows, QStringLiteral("TOTAL_CREDITO"));
    const int warning = fieldIndex(rows, QStringLiteral("AVISO_TOTAIS"));
    // Captures the three indexes by value, since the function is called after rowExport() has
    // returned.
    layout.closingRow = [=](Query &row) {
        const QString text = row.field(warning).asString();
        return ReportWorkbookWriter::ClosingRow { 0,
            { QString(), QString(),
                QStringLiteral("Totais do período")
                    + (text.isEmpty() ? QString() : QStringLiteral(" - ") + text) },
            { std::nullopt, amountOf(row.field(debits)), amountOf(row.field(credits)), std::nullopt } };
    };
    ReportRowExport rowExport;
    rowExport.rows = &rows;
    rowExport.csvColumns = csvColumns();
    rowExport.workbook = std::move(layout);
    return rowExport;
}

} // namespace mc
