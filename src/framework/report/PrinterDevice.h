#pragma once

#include "GenerationOptions.h"

#include <QString>

#include <functional>

class QPrinter;

namespace mc {

class ReportDocument;

// Asks the user about a print job (the print dialog): may change the printer, copies and page
// range on the QPrinter; returns false when the user cancels.
using PrintDialogHook = std::function<bool(QPrinter &)>;

struct PrinterSettings
{
    // Empty: the system's default printer.
    QString printerName;
    bool showPrintDialog = false;
    PrintDialogHook askUser;
    QString documentName = QStringLiteral("Report");
};

// Prints a generated report on a CUPS queue. It never switches to another printer on its own:
// no scheduler or no printer, an unknown name, or a queue that is disabled or not accepting jobs
// raise mc::Error with the cause. A cancelled dialog or run raises mc::SilentAbort.
class PrinterDevice
{
public:
    static void print(const ReportDocument &document, const PrinterSettings &settings,
                      const GenerationOptions &control = {});
};

} // namespace mc
