#include "ReportOutputWriter.h"

#include "Report.h"

namespace mc {

void writeReportOutput(
    const ReportRequest &request, const PreparedReport &prepared, const ReportRowWriters &writers)
{
    switch (request.output) {
    case ReportOutput::Pdf:
        request.progress.pages(prepared.report);
        prepared.report.writePdf(request.outputFile);
        break;
    case ReportOutput::Xlsx:
        writers.xlsx(prepared, request.outputFile, request.progress.rows(QStringLiteral("a planilha")));
        break;
    case ReportOutput::Csv:
        writers.csv(prepared, request.outputFile, request.progress.rows(QStringLiteral("o CSV")));
        break;
    }
}

} // namespace mc
