/*
 * Holds the report window's queries and opens the one that belongs to a layout. load() must run
 * first, as it supplies the statements, and the caller binds the parameters before openReport(),
 * which only picks the roll-up block and opens the query.
 */
#include "MonthlyReportQueries.h"

#include "DatabaseRoutines.h"

namespace mc {

MonthlyReportQueries::MonthlyReportQueries(QObject *parent)
    : QObject(parent)
{
    Q_Liberacao.setObjectName(QStringLiteral("Q_Liberacao"));
    Q_Relatorio.setObjectName(QStringLiteral("Q_Relatorio"));
    Q_RelatorioSaldo.setObjectName(QStringLiteral("Q_RelatorioSaldo"));
}

void MonthlyReportQueries::load()
{
    // The object name set in the constructor completes the path, as in
    // "report_monthly/Q_Relatorio", so renaming a query changes the statement it loads.
    for (Query *query : { &Q_Liberacao, &Q_Relatorio, &Q_RelatorioSaldo })
        query->setStatement(QStringLiteral("report_monthly/") + query->objectName());
}

Query &MonthlyReportQueries::reportQuery(MonthlyLayout layout)
{
    return layout == MonthlyLayout::Movement ? Q_Relatorio : Q_RelatorioSaldo;
}

Query &MonthlyReportQueries::openReport(MonthlyLayout layout, bool allLevels)
{
    Query &query = reportQuery(layout);
    query.close();
    // Both blocks off, then the chosen one on: whatever the last opening left, exactly one is live.
    switchCommentBlocks(query, { QStringLiteral("NIVEISTRUE"), QStringLiteral("NIVEISFALSE") }, false);
    switchCommentBlocks(
        query, { allLevels ? QStringLiteral("NIVEISTRUE") : QStringLiteral("NIVEISFALSE") }, true);
    query.open();
    return query;
}

} // namespace mc
