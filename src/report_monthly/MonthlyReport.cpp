/*
 * Connects the two queries to their layouts through row sources and passes a run on once the
 * statements are loaded.
 */
#include "MonthlyReport.h"

namespace mc {

// The row sources and m_run take members declared ahead of them, which are therefore already
// built; keep that order in the class.
MonthlyReport::MonthlyReport()
    : m_movementRows(m_queries.Q_Relatorio)
    , m_balanceRows(m_queries.Q_RelatorioSaldo)
    , m_run(m_queries, m_layouts)
{
    m_layouts.ppRelatorio().setPipeline(
        QString::fromLatin1(MonthlyReportLayouts::kMovementPipeline), &m_movementRows);
    m_layouts.ppRelatorioSaldo().setPipeline(
        QString::fromLatin1(MonthlyReportLayouts::kBalancePipeline), &m_balanceRows);
}

void MonthlyReport::loadStatements()
{
    // The text of Q_Relatorio stands for both queries: once it is there, load() is skipped.
    if (m_queries.Q_Relatorio.sql().isEmpty())
        m_queries.load();
}

void MonthlyReport::setRowsReadOnce(bool once)
{
    m_queries.Q_Relatorio.setUnidirectional(once);
    m_queries.Q_RelatorioSaldo.setUnidirectional(once);
}

PreparedReport MonthlyReport::execute(const MonthlyReportOptions &options)
{
    loadStatements();
    return m_run.execute(options);
}

} // namespace mc
