#pragma once

#include <QString>

namespace mc {

class AmountBreakdown;

// The drill-down list of an amount written to a file for the user: a workbook (the title in the
// first row, the captions in the third, one row per line with dates as dates and amounts as
// numbers, then the totals) or a PDF list on A4 through the report engine's PDF device. Both go
// through the library's writers, so a failed write leaves any file already there as it was;
// failures raise mc::Error naming the file.
class AmountBreakdownExport {
public:
    static void writeWorkbook(const AmountBreakdown &breakdown, const QString &fileName);
    static void writePdf(const AmountBreakdown &breakdown, const QString &fileName);
};

} // namespace mc
