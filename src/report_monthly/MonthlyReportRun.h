#pragma once

#include "MonthlyReportOptions.h"
#include "PreparedReport.h"

#include <QDate>
#include <QString>

namespace mc {

class MonthlyReportLayouts;
class MonthlyReportQueries;

// The report run, one way: options in, a prepared report out. It writes the branch list as
// branch identifiers under key 1 of the keyed value list, binds every parameter of both report
// queries, lets the database compute the reporting window and the month captions, opens the query
// of the chosen layout, composes the header texts and fills them into that layout. It needs no
// window; the form and the command-line runner decide where the layout goes.
class MonthlyReportRun {
public:
    MonthlyReportRun(MonthlyReportQueries &queries, MonthlyReportLayouts &layouts)
        : m_queries(queries)
        , m_layouts(layouts)
    {
    }

    // A bad branch list raises mc::UserError (focus on options.branchControl); database errors
    // propagate.
    PreparedReport execute(const MonthlyReportOptions &options);

    // The header's reference: the base month's name and year, then the options that filter.
    static QString reference(const QString &baseMonthName, const MonthlyReportOptions &options);

private:
    void bindParameters(const MonthlyReportOptions &options, qint64 headOffice, const QDate &baseDate);
    QString pendingReleases(qint64 companyCode, const QDate &baseDate);

    MonthlyReportQueries &m_queries;
    MonthlyReportLayouts &m_layouts;
};

} // namespace mc
