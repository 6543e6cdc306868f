#pragma once

#include "AmountBreakdownKey.h"
#include "DrillKey.h"

#include <QList>

namespace mc {

struct TrialBalanceOptions;

// Which lines make up a debit or credit of the trial balance: the period's entry lines of the
// account (with every account under it when all levels roll up, inactive ones included as they
// count in their parents), under the run's classification filter, on the run's branches
// (branchIds, as the run resolved them), without the year-end closing entries when the run left
// them out. The breakdown's debits then equal the debit cell and its credits the credit cell.
class TrialBalanceBreakdownKey {
public:
    // The key of the amount the preview names (row: the account's classification; column:
    // VALOR_DEBITO or VALOR_CREDITO). Another column raises mc::Error.
    static AmountBreakdownKey of(
        const TrialBalanceOptions &options, const QList<qint64> &branchIds, const DrillKey &amount);
};

} // namespace mc
