/*
 * Turns an amount picked in the trial balance into the search key for the entry lines behind it,
 * carrying over the run's period, branches and filters so both select alike.
 */
#include "TrialBalanceBreakdownKey.h"

#include "Error.h"
#include "TrialBalanceOptions.h"

namespace mc {

AmountBreakdownKey TrialBalanceBreakdownKey::of(
    const TrialBalanceOptions &options, const QList<qint64> &branchIds, const DrillKey &amount)
{
    if (amount.column != QLatin1String("VALOR_DEBITO") && amount.column != QLatin1String("VALOR_CREDITO"))
        throw Error(QStringLiteral("O valor \"%1\" do relatório não tem detalhamento.").arg(amount.column));
    AmountBreakdownKey key;
    key.lines = AmountBreakdownKey::Lines::Entries;
    key.company = options.company.code;
    key.branchIds = branchIds;
    key.account = amount.row;
    key.descendants = options.allLevels;
    key.first = options.firstDay();
    key.last = options.lastDay();
    key.ignoreClosingEntries = options.ignoreClosingEntries;
    key.inactiveAccounts = true;
    // A ticked filter with an empty text sets no prefix, the same as no filter.
    if (options.filterClassification && !options.classification.isEmpty())
        key.classificationPrefix = options.classification;
    return key;
}

} // namespace mc
