#pragma once

#include "GenerationOptions.h"
#include "PrinterSettings.h"

namespace mc {

class ReportDocument;

// Prints a generated report on a CUPS queue. It never switches to another printer on its own:
// no scheduler or no printer, an unknown name, or a queue that is disabled or not accepting jobs
// raise mc::Error with the cause. A cancelled dialog or run raises mc::SilentAbort. A file chosen in
// the print dialog is written as PdfDevice writes, replacing an earlier file only when complete.
class PrinterDevice {
public:
    static void print(const ReportDocument &document, const PrinterSettings &settings,
        const GenerationOptions &control = {});
};

} // namespace mc
