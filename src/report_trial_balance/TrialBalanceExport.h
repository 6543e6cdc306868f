#pragma once

#include "ExportColumn.h"
#include "ProgressControl.h"
#include "ReportRowExport.h"

#include <QString>

#include <vector>

namespace mc {

class Query;
struct PreparedReport;

// The trial balance's rows for other programs, through the shared writers (ReportCsvWriter,
// ReportWorkbookWriter), one row per listed account in chart order. Files are written
// atomically; a control's cancel ends the write with mc::SilentAbort and leaves no file.
class TrialBalanceExport {
public:
    // CLASSIFICACAO;CONTA;NIVEL;DESCRICAO;SALDO_ANTERIOR;VALOR_DEBITO;VALOR_CREDITO;SALDO_ATUAL
    static std::vector<ExportColumn> csvColumns();
    // Classificação, Conta, Descrição (indented by level), then the four amounts.
    static std::vector<ExportColumn> workbookColumns();

    // No totals line; the description without indentation; amounts with a point and two decimals
    // (zero is "0.00"); balances signed (debit positive, credit negative), debits and credits
    // positive.
    static void writeCsv(Query &rows, const QString &fileName, const ProgressControl &control = {});
    // The workbook that keeps the chart's tree: the title, the company, the branches, the period
    // with its options and the check marks above the table; each account at the outline level of
    // its classification; balances shown with D or C as on the pages, debits and credits as plain
    // positive figures; then the period's totals on a last line, with the warning when they differ.
    static void writeXlsx(
        const PreparedReport &prepared, const QString &fileName, const ProgressControl &control = {});
    // Both of them for the rows of a run: what the runner and the preview write.
    static ReportRowExport rowExport(const PreparedReport &prepared);
};

} // namespace mc
