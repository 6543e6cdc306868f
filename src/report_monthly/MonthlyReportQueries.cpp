#include "MonthlyReportQueries.h"

#include "Database.h"
#include "DatabaseRegistry.h"
#include "DatabaseRoutines.h"
#include "Statements.h"

namespace mc {

MonthlyReportQueries::MonthlyReportQueries(QObject *parent)
    : QObject(parent)
    , m_rollUp([] { return true; })
{
    Q_Empresa.setObjectName(QStringLiteral("Q_Empresa"));
    Q_Filial.setObjectName(QStringLiteral("Q_Filial"));
    Q_Id.setObjectName(QStringLiteral("Q_Id"));
    Q_Liberacao.setObjectName(QStringLiteral("Q_Liberacao"));
    Q_Relatorio.setObjectName(QStringLiteral("Q_Relatorio"));
    Q_RelatorioSaldo.setObjectName(QStringLiteral("Q_RelatorioSaldo"));
    Q_Relatorio.setBeforeOpen([this](Query &query) { beforeOpen(query); });
    Q_RelatorioSaldo.setBeforeOpen([this](Query &query) { beforeOpen(query); });
}

void MonthlyReportQueries::load()
{
    for (Query *query : { &Q_Empresa, &Q_Filial, &Q_Id, &Q_Liberacao, &Q_Relatorio, &Q_RelatorioSaldo })
        query->setStatement(query->objectName());
}

void MonthlyReportQueries::beforeOpen(Query &query)
{
    // Both blocks off, then the chosen one on: whatever the last opening left, exactly one is live.
    switchCommentBlocks(query, { QStringLiteral("NIVEISTRUE"), QStringLiteral("NIVEISFALSE") }, false);
    switchCommentBlocks(
        query, { m_rollUp() ? QStringLiteral("NIVEISTRUE") : QStringLiteral("NIVEISFALSE") }, true);
}

} // namespace mc
