#pragma once

#include "GenerationOptions.h"

#include <QString>

namespace mc {

class ReportDocument;

// Writes a generated report as a PDF file (fonts embedded as subsets). The file appears only when
// complete: it is written beside the target under a temporary name and renamed into place, so a
// failure (missing or read-only folder, full disk) or a cancel leaves any existing file as it
// was. Failures raise mc::Error; a cancel raises mc::SilentAbort.
class PdfDevice {
public:
    static void write(
        const ReportDocument &document, const QString &fileName, const GenerationOptions &control = {});
};

} // namespace mc
