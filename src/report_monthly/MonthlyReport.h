#pragma once

#include "MonthlyReportLayouts.h"
#include "MonthlyReportQueries.h"
#include "MonthlyReportRun.h"
#include "QueryRowSource.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace mc {

// The monthly report without its window: the queries, the two layouts fed by them, the run, and
// the logic that fills the window before a run (the company list and its preselection, the branch
// list of a company, the branch search text). The report window and the command-line runner both
// drive it.
class MonthlyReport {
public:
    // The branch list a company gets when it is chosen.
    struct Branches {
        QStringList codes;
        bool affiliated = false; // the list is fixed: the user may not edit it
    };

    MonthlyReport();

    MonthlyReportLayouts &layouts() { return m_layouts; }
    // For looking only: a run takes everything it needs from its options.
    const MonthlyReportQueries &queries() const { return m_queries; }

    // The companies the user may see, in the list's order; loads the statements first.
    std::vector<ReportCompany> companies();
    // The company to preselect for the host's current company: its owner when it is a
    // non-affiliated branch company of another, else itself; nothing when neither exists.
    std::optional<double> preselectedCompany();
    Branches branchesOf(double companyCode);
    // The search statement listing the branches a user may pick for the company.
    QString branchSearchStatement(double companyCode);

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
