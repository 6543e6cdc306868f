#pragma once

#include "MonthlyReportOptions.h"

#include <QDate>
#include <QString>

namespace mc {

class MonthlyReportLayouts;
class MonthlyReportQueries;
class Report;

// The report run: validates the branch list, writes it as branch identifiers under key 1 of the
// keyed value list, binds every parameter of both report queries, lets the database compute the
// reporting window and the month captions, opens the query of the chosen layout, composes the
// header texts and arranges the headers for pending closing releases. It needs no window; the
// form and the command-line runner decide where the layout goes.
class MonthlyReportRun {
public:
    MonthlyReportRun(MonthlyReportQueries &queries, MonthlyReportLayouts &layouts)
        : m_queries(queries)
        , m_layouts(layouts)
    {
    }

    // Returns the layout to print, its query open. A bad branch list raises mc::UserError
    // (focus on options.branchControl); database errors propagate.
    Report &execute(const MonthlyReportOptions &options);

    // The captions of the last run.
    const QString &branchCaption() const { return m_branchCaption; }
    const QString &referenceCaption() const { return m_reference; }

    // "01/" + month + "/" + year, without leading zeros: the base date as the database reads it.
    static QString baseDateText(int month, int year);

private:
    int branchCount(double companyCode);
    void fillBranchList(const MonthlyReportOptions &options, int headOffice, int activeBranches);
    void bindParameters(const MonthlyReportOptions &options, int headOffice, const QDate &baseDate);
    QString pendingReleases(const MonthlyReportOptions &options, const QDate &baseDate);

    MonthlyReportQueries &m_queries;
    MonthlyReportLayouts &m_layouts;
    QString m_branchCaption;
    QString m_reference;
};

} // namespace mc
