#pragma once

#include <QString>

#include <functional>

class QPrinter;

namespace mc {

// Asks the user about a print job (the print dialog): may change the printer, copies and page
// range on the QPrinter; returns false when the user cancels.
using PrintDialogHook = std::function<bool(QPrinter &)>;

struct PrinterSettings {
    // Empty: the system's default printer.
    QString printerName;
    bool showPrintDialog = false;
    PrintDialogHook askUser;
    QString documentName = QStringLiteral("Report");
};

} // namespace mc
