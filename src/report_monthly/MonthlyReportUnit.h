#pragma once

#include "MonthlyReportOptions.h"
#include "ReportUnit.h"

#include <optional>

class QCommandLineParser;

namespace mc::report_monthly {

// "Movimento Contábil - Mensal" as the program's report list offers it.
const ReportUnit &unit();

// The runner's options of this report read into the window's values; company and branches stay
// empty. On a mistake returns nothing and sets error.
std::optional<MonthlyReportOptions> readOptions(const QCommandLineParser &parser, QString *error);

} // namespace mc::report_monthly
