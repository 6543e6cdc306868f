#pragma once

#include "ReportUnit.h"

#include <QString>
#include <vector>

namespace mc {

// The program's reports, in the order the start window offers them (ProgramReports.cmake).
const std::vector<const ReportUnit *> &programReports();
// The report with that runner id, or null.
const ReportUnit *findReport(const QString &id);
// The report whose entry point has that name, or null.
const ReportUnit *findReportByEntryPoint(const char *entryPoint);

} // namespace mc
