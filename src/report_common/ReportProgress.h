#pragma once

#include "ProgressControl.h"

#include <QSqlDatabase>
#include <QString>

namespace mc {

class Report;

// Where a report run without windows tells how far it is: its queries running, then the rows or
// pages written. The default shows nothing and never stops; the runner's shows a terminal line and
// stops the run on an interrupt.
class ReportProgress {
public:
    virtual ~ReportProgress() = default;

    // The report's queries run on connection from now until the output starts.
    virtual void querying(const QSqlDatabase &connection) { Q_UNUSED(connection); }
    // Rows written to a file described by what ("o CSV", "a planilha").
    virtual ProgressControl rows(const QString &what)
    {
        Q_UNUSED(what);
        return {};
    }
    // Pages of report written to a PDF file.
    virtual void pages(Report &report) { Q_UNUSED(report); }
};

} // namespace mc
