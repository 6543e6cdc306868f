/*
 * Copies a query's header and records into a new workbook, with commit() last: an exception on the
 * way destroys the writer, which drops the unfinished file.
 */
#include "ReportWorkbook.h"

#include "Query.h"
#include "SpreadsheetCell.h"
#include "XlsxWriter.h"

namespace mc {

const QString &ReportWorkbook::sheetName()
{
    static const QString name = QStringLiteral("Relatório");
    return name;
}

void ReportWorkbook::write(Query &query, const ProgressControl &control)
{
    // Counted before anything can fail, so a write that fails or is cancelled still adds a
    // worksheet to the next one.
    ++m_addedWorksheets;
    XlsxWriter writer(m_fileName);
    const int sheet = writer.addWorksheet(sheetName());
    for (int added = 0; added < m_addedWorksheets; ++added)
        writer.addWorksheet();

    const int fields = query.fieldCount();
    query.first();
    for (int column = 0; column < fields; ++column)
        writer.writeText(sheet, 0, column, query.fieldName(column));
    for (int row = 1; !query.eof(); query.next(), ++row) {
        for (int column = 0; column < fields; ++column)
            SpreadsheetCell::byFieldType(query.field(column)).write(writer, sheet, row, column);
        // Row 0 is the header, so row equals the number of records written.
        control.step(row);
    }
    writer.commit();
}

} // namespace mc
