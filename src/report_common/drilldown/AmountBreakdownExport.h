#pragma once

#include "ProgressControl.h"

#include <QString>

namespace mc {

class AmountBreakdown;

// The drill-down list of an amount written to a file for the user: a workbook (the title in the
// first row, the one account of every line in the second, the captions in the third, one row per
// line with dates as dates, entry numbers and amounts as numbers, then the totals, the net one
// with D or C as the pages show it) or a PDF list on A4 through the report engine's PDF device,
// long texts wrapped at word boundaries. Both go through the library's writers, so a failed or
// cancelled write leaves any file already there as it was; control sees the lines (workbook) or
// pages (PDF) written, and its cancel ends the write with mc::SilentAbort. Failures raise
// mc::Error naming the file.
class AmountBreakdownExport {
public:
    static void writeWorkbook(
        const AmountBreakdown &breakdown, const QString &fileName, const ProgressControl &control = {});
    static void writePdf(
        const AmountBreakdown &breakdown, const QString &fileName, const ProgressControl &control = {});
};

} // namespace mc
