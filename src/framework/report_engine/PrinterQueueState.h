#pragma once

#include <QString>

namespace mc {

// The state of a print queue as the CUPS scheduler reports it.
struct PrinterQueueState {
    bool known = false; // the scheduler knows a queue of that name
    bool accepting = true; // it takes new jobs
    bool stopped = false; // it is disabled: jobs wait and do not print
    QString reasons; // printer-state-reasons, e.g. "paused"
    QString message; // printer-state-message, the administrator's or device's text
};

} // namespace mc
