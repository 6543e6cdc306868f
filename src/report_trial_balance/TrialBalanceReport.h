#pragma once

#include "QueryRowSource.h"
#include "TrialBalanceLayout.h"
#include "TrialBalanceQueries.h"
#include "TrialBalanceRun.h"

namespace mc {

// The trial balance without its window: the statement, the layout fed by it and the run. The
// report window and the report's unit (the runner, the demo) both drive it.
class TrialBalanceReport {
public:
    TrialBalanceReport();

    TrialBalanceLayout &layout() { return m_layout; }
    const TrialBalanceQueries &queries() const { return m_queries; }

    // Rows read once, as they arrive, and not kept: for outputs that go through them one time.
    void setRowsReadOnce(bool once) { m_queries.Q_Balancete.setUnidirectional(once); }

    // Runs the report; see TrialBalanceRun::execute.
    PreparedReport execute(const TrialBalanceOptions &options);

private:
    TrialBalanceQueries m_queries;
    TrialBalanceLayout m_layout;
    QueryRowSource m_rows;
    TrialBalanceRun m_run;
};

} // namespace mc
