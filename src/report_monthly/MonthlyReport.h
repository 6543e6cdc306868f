#pragma once

#include "MonthlyReportLayouts.h"
#include "MonthlyReportQueries.h"
#include "MonthlyReportRun.h"
#include "QueryRowSource.h"

namespace mc {

// The monthly report without its window: the queries, the two layouts fed by them and the run.
// The report window and the report's unit (the runner, the demo) both drive it.
class MonthlyReport {
public:
    MonthlyReport();

    MonthlyReportLayouts &layouts() { return m_layouts; }
    // For looking only: a run takes everything it needs from its options.
    const MonthlyReportQueries &queries() const { return m_queries; }

    // Rows read once, as they arrive, and not kept: for outputs that go through them one time.
    void setRowsReadOnce(bool once);

    // Runs the report; see MonthlyReportRun::execute.
    PreparedReport execute(const MonthlyReportOptions &options);

private:
    void loadStatements();

    MonthlyReportQueries m_queries;
    MonthlyReportLayouts m_layouts;
    QueryRowSource m_movementRows;
    QueryRowSource m_balanceRows;
    MonthlyReportRun m_run;
};

} // namespace mc
