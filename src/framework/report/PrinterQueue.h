#pragma once

#include <QString>
#include <QStringList>

namespace mc {

// The state of a print queue as the CUPS scheduler reports it.
struct PrinterQueueState
{
    bool known = false;      // the scheduler knows a queue of that name
    bool accepting = true;   // it takes new jobs
    bool stopped = false;    // it is disabled: jobs wait and do not print
    QString reasons;         // printer-state-reasons, e.g. "paused"
    QString message;         // printer-state-message, the administrator's or device's text
};

class PrinterQueue
{
public:
    static PrinterQueueState state(const QString &name);
    // Raises mc::Error naming the cause when the queue cannot take and print a job now.
    static void ensureReady(const QString &name);
};

} // namespace mc
