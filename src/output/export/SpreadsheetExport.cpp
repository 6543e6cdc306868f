/*
 * Copies the leading fields of a query into one worksheet, a record at a time, and tracks the
 * width each column needs. Widths are set after the last record, when the longest text is known.
 * commit() comes at the very end, so an exception from the query, a cell or the progress control
 * leaves the writer to discard its file.
 */
#include "SpreadsheetExport.h"

#include "Error.h"
#include "Query.h"
#include "SpreadsheetCell.h"
#include "XlsxWriter.h"

#include <vector>

namespace mc {

const QString &SpreadsheetExport::sheetName()
{
    static const QString name = QStringLiteral("Plan1");
    return name;
}

void SpreadsheetExport::write(
    Query &query, const QString &fileName, int columnCount, const ProgressControl &control)
{
    // Checked before the writer exists, so a wrong count starts no file.
    const int fields = query.fieldCount();
    if (columnCount < 0 || columnCount > fields)
        throw Error(QStringLiteral("O número de colunas a exportar (%1) não cabe nos %2 campos da consulta.")
                        .arg(columnCount)
                        .arg(fields));
    const int columns = columnCount == 0 ? fields : columnCount;

    XlsxWriter writer(fileName);
    const int sheet = writer.addWorksheet(sheetName());
    std::vector<double> widths(size_t(columns), kStandardWidth);
    std::vector<bool> widened(size_t(columns), false);
    const auto widen = [&](int column, qsizetype length, int extra) {
        // The bare length is compared but the padded one is stored. A value of 12 characters sets
        // 22; a later one of 20 changes nothing, while one of 23 sets 33.
        if (widths[size_t(column)] < double(length)) {
            widths[size_t(column)] = double(length + extra);
            widened[size_t(column)] = true;
        }
    };

    int row = 1;
    for (query.first(); !query.eof(); query.next(), ++row) {
        // The header goes with the first record; rows are written in order, the header first.
        for (int column = 0; row == 1 && column < columns; ++column) {
            const QString &name = query.fieldName(column);
            widen(column, name.size(), 3);
            writer.writeText(sheet, 0, column, name);
        }
        for (int column = 0; column < columns; ++column) {
            const FieldValue field = query.field(column);
            const SpreadsheetCell cell = SpreadsheetCell::byText(field);
            if (!field.isNull())
                widen(column, cell.text.size(), 10);
            cell.write(writer, sheet, row, column);
        }
        control.step(row);
    }
    for (int column = 0; column < columns; ++column) {
        // Columns that never grew are left without a width of their own and keep the worksheet's
        // default.
        if (widened[size_t(column)])
            writer.setColumnWidth(sheet, column, widths[size_t(column)]);
    }
    writer.commit();
}

} // namespace mc
