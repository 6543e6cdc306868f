#pragma once

#include <QString>
#include <QStringView>

namespace mc {

// Text as an output cell carries it, in workbooks and CSV files alike: NULs removed (readers in C
// stop at them), unpaired UTF-16 halves and the non-characters U+FFFE and U+FFFF (which XML
// forbids) replaced by U+FFFD, and every other control character
// but tab and line feed written in the workbook's escape "_xHHHH_" ("_x000D_" for a carriage
// return), which keeps it visible and lets none of them break a line or a reader.
class CellText {
public:
    static bool needsMending(QStringView text);
    static QString mended(QStringView text);
};

} // namespace mc
