/*
 * Sends a prepared run to the single output its request names: the PDF comes from the report
 * itself, the workbook and CSV from the row export.
 */
#include "ReportOutputWriter.h"

#include "Report.h"

namespace mc {

void writeReportOutput(
    const ReportRequest &request, const PreparedReport &prepared, const ReportRowExport &rows)
{
    switch (request.output) {
    case ReportOutput::Pdf:
        // Comes before writePdf, so progress knows the report before pages are written.
        request.progress.pages(prepared.report);
        prepared.report.writePdf(request.outputFile);
        break;
    case ReportOutput::Xlsx:
        rows.writeWorkbook(request.outputFile, request.progress.rows(QStringLiteral("a planilha")));
        break;
    case ReportOutput::Csv:
        rows.writeCsv(request.outputFile, request.progress.rows(QStringLiteral("o CSV")));
        break;
    }
}

} // namespace mc
