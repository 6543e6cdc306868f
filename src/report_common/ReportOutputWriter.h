#pragma once

#include "PreparedReport.h"
#include "ProgressControl.h"
#include "ReportUnit.h"

#include <functional>

namespace mc {

// What every report's job does once its run is prepared: the pages to a PDF, or the rows to the
// report's own workbook or CSV writer, each with the request's progress.
struct ReportRowWriters {
    std::function<void(const PreparedReport &, const QString &file, const ProgressControl &)> xlsx;
    std::function<void(const PreparedReport &, const QString &file, const ProgressControl &)> csv;
};

void writeReportOutput(
    const ReportRequest &request, const PreparedReport &prepared, const ReportRowWriters &writers);

} // namespace mc
