/*
 * Connects statement, layout and run: rows reach the layout through its pipeline name, and the
 * statement is loaded on the first execute.
 */
#include "TrialBalanceReport.h"

namespace mc {

TrialBalanceReport::TrialBalanceReport()
    : m_rows(m_queries.Q_Balancete)
    , m_run(m_queries, m_layout)
{
    m_layout.report().setPipeline(QString::fromLatin1(TrialBalanceLayout::kPipeline), &m_rows);
}

PreparedReport TrialBalanceReport::execute(const TrialBalanceOptions &options)
{
    if (m_queries.Q_Balancete.sql().isEmpty())
        m_queries.load();
    return m_run.execute(options);
}

} // namespace mc
