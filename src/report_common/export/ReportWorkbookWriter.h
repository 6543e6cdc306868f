#pragma once

#include "ExportColumn.h"
#include "OutlineWorkbook.h"
#include "ProgressControl.h"

#include <functional>
#include <vector>

namespace mc {

class Query;

// Writes an open report query as a workbook that keeps the report's tree (OutlineWorkbook):
// texts, levels and numbers first, then the amounts. Each row sits at the outline level of its
// first Level column ('.'-separated prefixes; level 1 without one); a null amount is a blank
// cell. Numbers are written as their digits in text cells. Signed amounts show through the
// layout's format, plain amounts with two decimals and no mark. Failures raise mc::Error and
// leave an existing file as it was; a control sees the rows written.
class ReportWorkbookWriter {
public:
    // A line written after the table, such as the totals a report carries on each of its rows.
    struct ClosingRow {
        int level = 0;
        QStringList texts;
        std::vector<std::optional<double>> amounts;
    };

    struct Layout {
        QString sheetName;
        QString title;
        QList<OutlineWorkbook::HeaderLine> headerLines;
        std::vector<ExportColumn> columns; // every non-amount column before the first amount
        QString amountFormat; // the workbook's number format of every signed amount
        // The closing line as the query's current row makes it; asked of every row read (the
        // query may be read once), the last answer is written. No rows, no closing line.
        std::function<ClosingRow(Query &)> closingRow;
    };

    static void write(
        Query &query, const Layout &layout, const QString &fileName, const ProgressControl &control = {});
};

} // namespace mc
