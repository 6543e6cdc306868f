#pragma once

#include "AmountBreakdownKey.h"
#include "DrillKey.h"

#include <QList>

namespace mc {

struct MonthlyReportOptions;

// Which lines make up an amount of the monthly report: in the movement layout the entry lines of
// the account (with every account under it when all levels roll up) in the month of the amount
// (the whole window for the total); in the balance layout the daily totals of those accounts
// before the first day of the month; chosen by the rules of the report's own queries for the
// run's options and its branches (branchIds, as the run resolved them).
class MonthlyBreakdownKey {
public:
    // The key of the amount the preview names (row: the account's classification; column: MES_11
    // to MES_1, MES_ATUAL or VALOR_TOTAL). A column without lines, or a total in the balance
    // layout, raises mc::Error; so does a month or year out of range.
    static AmountBreakdownKey of(
        const MonthlyReportOptions &options, const QList<qint64> &branchIds, const DrillKey &amount);
};

} // namespace mc
