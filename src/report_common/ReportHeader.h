#pragma once

#include "ReportCompany.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mc {

// The texts and marks a run puts into a report's header, as plain values.
struct ReportHeader {
    ReportCompany company;
    QString branches; // "<Todas>", a single branch's name, or the codes joined by " / "
    QList<qint64> branchIds; // the branch identifiers the run resolved (0 for the head office)
    QString reference; // the base month and year, then the options that filter the report
    QStringList months; // a report's month headings, oldest first; empty when it prints none
    QList<bool> checkMarks; // in the order the layout prints them
    QString pendingReleaseDays; // null when no closing release awaits reprocessing
};

} // namespace mc
