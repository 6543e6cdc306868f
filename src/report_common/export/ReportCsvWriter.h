#pragma once

#include "ExportColumn.h"
#include "ProgressControl.h"

#include <vector>

namespace mc {

class AtomicFile;
class Query;

// Writes an open report query as ';'-separated UTF-8 text: a heading line of the columns' fields,
// then one line per row in query order. Texts and levels are mended (CellText) and quoted when
// they hold ';', '"' or a line break; numbers are digits; amounts have a point and two decimals
// (zero is "0.00"); a null value is an empty field. Rows go to the file as they are read, so the
// query may be unidirectional. A missing field raises mc::Error before the file begins; a control
// sees the rows written and its cancel ends the write with mc::SilentAbort and leaves no file.
class ReportCsvWriter {
public:
    static void write(Query &query, const std::vector<ExportColumn> &columns, AtomicFile &file,
        const ProgressControl &control = {});
};

} // namespace mc
