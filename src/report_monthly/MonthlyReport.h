#pragma once

#include "MonthlyReportLayouts.h"
#include "MonthlyReportQueries.h"
#include "MonthlyReportRun.h"
#include "QueryRowSource.h"

#include <QStringList>
#include <optional>

namespace mc {

// The monthly report without its window: the queries, the two layouts fed by them, the run, and
// the logic that fills the window before a run (company preselection, branch list of a company,
// branch search text). The report window and the command-line runner both drive it.
class MonthlyReport {
public:
    // The branch list a company gets when it is chosen.
    struct Branches {
        QStringList codes;
        bool affiliated = false; // the list is fixed: the user may not edit it
    };

    MonthlyReport();

    MonthlyReportQueries &queries() { return m_queries; }
    MonthlyReportLayouts &layouts() { return m_layouts; }

    // Loads the statements and opens the list of companies the user may see.
    void openCompanies();
    // The company to preselect for the host's current company: its owner when it is a
    // non-affiliated branch company of another, else itself; nothing when neither exists.
    std::optional<double> preselectedCompany();
    // Makes the company the current row of the company list; false when it is not listed.
    bool selectCompany(double companyCode);
    double selectedCompany() const;
    // The company as the company box shows it: "( 01) NAME".
    QString selectedCompanyText() const;
    Branches branchesOf(double companyCode);
    // The search statement listing the branches a user may pick for the company.
    QString branchSearchStatement(double companyCode);

    // Runs the report with the window's values; returns the layout to print.
    Report &run(MonthlyReportOptions options);
    // The header captions of the last run.
    const QString &branchCaption() const { return m_run.branchCaption(); }
    const QString &referenceCaption() const { return m_run.referenceCaption(); }

private:
    MonthlyReportQueries m_queries;
    MonthlyReportLayouts m_layouts;
    QueryRowSource m_movementRows;
    QueryRowSource m_balanceRows;
    QueryRowSource m_companyRow;
    MonthlyReportRun m_run;
    MonthlyReportOptions m_lastOptions;
};

} // namespace mc
