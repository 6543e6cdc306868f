/*
 * Turns the choices made in the report window into the options the report run takes, splitting
 * each optional filter into a flag and a plain value.
 */
#include "ReportOptions.h"

namespace mc::test {

MonthlyReportOptions ReportOptions::runOptions() const
{
    MonthlyReportOptions run;
    run.company.code = company;
    run.branchText = branchLines.join(QLatin1Char('\n'));
    run.month = month;
    run.year = year;
    run.layout = balanceLayout ? MonthlyLayout::Balance : MonthlyLayout::Movement;
    run.ignoreClosingEntries = ignoreClosingEntries;
    run.allLevels = allLevels;
    // A filter ticked with an empty text still gives true; only an unset one gives false.
    run.filterClassification = classification.has_value();
    run.classification = classification.value_or(QString());
    run.limitLevel = level.has_value();
    run.level = level.value_or(1);
    run.hideWithoutMovement = hideWithoutMovement;
    run.blankCurrentMonth = blankCurrentMonth;
    run.inactiveAccounts = inactiveAccounts;
    return run;
}

} // namespace mc::test
