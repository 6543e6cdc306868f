#pragma once

#include "ProgressControl.h"

#include <QString>

namespace mc {

class Query;

// Writes the rows of a query to a workbook with one worksheet, each cell typed by its text
// (SpreadsheetCell::byText): the header row of field names goes with the first record, so an
// empty query gives an empty worksheet. Column widths follow the longest text: a column starts
// at the standard width, grows to a header's length + 3 and to a value's length + 10.
//
// The query is moved to its first record and left at its end. Failures (a database error while
// fetching, an unwritable file) raise mc::Error and leave any existing file as it was.
class SpreadsheetExport {
public:
    // Width of a column nobody widened, in characters of the standard font.
    static constexpr double kStandardWidth = 8.43;
    // Name of the one worksheet.
    static const QString &sheetName();

    // Exports the first columnCount fields, all of them when columnCount is 0. A count below 0 or
    // above the query's field count raises mc::Error. control sees the rows written; a cancel
    // ends the export with mc::SilentAbort and leaves no file.
    static void write(
        Query &query, const QString &fileName, int columnCount, const ProgressControl &control = {});
};

} // namespace mc
