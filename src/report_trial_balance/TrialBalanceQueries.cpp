#include "TrialBalanceQueries.h"

#include "DatabaseRoutines.h"

namespace mc {

TrialBalanceQueries::TrialBalanceQueries(QObject *parent)
    : QObject(parent)
{
    Q_Balancete.setObjectName(QStringLiteral("Q_Balancete"));
}

void TrialBalanceQueries::load()
{
    Q_Balancete.setStatement(QStringLiteral("report_trial_balance/Q_Balancete"));
}

Query &TrialBalanceQueries::openRows(bool allLevels)
{
    Q_Balancete.close();
    // Both blocks off, then the chosen one on: whatever the last opening left, exactly one is live.
    switchCommentBlocks(Q_Balancete, { QStringLiteral("NIVEISTRUE"), QStringLiteral("NIVEISFALSE") }, false);
    switchCommentBlocks(
        Q_Balancete, { allLevels ? QStringLiteral("NIVEISTRUE") : QStringLiteral("NIVEISFALSE") }, true);
    Q_Balancete.open();
    return Q_Balancete;
}

} // namespace mc
