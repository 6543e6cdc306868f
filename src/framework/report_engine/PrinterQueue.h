#pragma once

#include "PrinterQueueState.h"

namespace mc {

// Reads a print queue's state from the CUPS scheduler (an IPP request, so the answer is the
// scheduler's own and not a cached list).
class PrinterQueue {
public:
    static PrinterQueueState state(const QString &name);
    // Raises mc::Error naming the cause when the queue cannot take and print a job now.
    static void ensureReady(const QString &name);
};

} // namespace mc
