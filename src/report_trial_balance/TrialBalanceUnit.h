#pragma once

#include "ReportUnit.h"
#include "TrialBalanceOptions.h"

#include <optional>

class QCommandLineParser;

namespace mc::report_trial_balance {

// "Balancete de Verificação" as the program's report list offers it.
const ReportUnit &unit();

// The runner's options of this report read into the window's values; company and branches stay
// empty. Without --de the period is the current month. On a mistake returns nothing and sets error.
std::optional<TrialBalanceOptions> readOptions(const QCommandLineParser &parser, QString *error);

// "M/AAAA" (month 1 to 12, with or without a leading zero; year 1980 to 9999).
bool readMonthYear(const QString &text, int *month, int *year);

} // namespace mc::report_trial_balance
