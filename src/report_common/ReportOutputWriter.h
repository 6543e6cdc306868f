#pragma once

#include "PreparedReport.h"
#include "ReportRowExport.h"
#include "ReportUnit.h"

namespace mc {

// What every report's job does once its run is prepared: the pages to a PDF, or the rows to the
// workbook or CSV as the report's row export writes them, each with the request's progress.
void writeReportOutput(
    const ReportRequest &request, const PreparedReport &prepared, const ReportRowExport &rows);

} // namespace mc
