#pragma once

#include <QString>
#include <QStringList>

namespace mc {

class AtomicFile;
class Query;

// Writes the rows of an open report query for other programs: one row per report line, in report
// order, with the classification, the description, the twelve month columns oldest first and, for
// the movement layout, the total. Amounts are signed (debit positive). Rows go to the file as they
// are read, so the query may be unidirectional. Files are written through AtomicFile: a failure
// (full disk, a write cut short, a protected file) leaves any earlier file as it was and raises
// mc::Error naming the file and the cause.
class MonthlyReportExport {
public:
    // The columns written, for the movement layout or the balance layout.
    static QStringList columns(bool movement);

    // ';'-separated text, UTF-8, a point as decimal separator and two decimals; texts mended as
    // in the workbook (CellText).
    static void writeCsv(Query &query, bool movement, const QString &fileName);
    // Into file, which this begins and commits.
    static void writeCsv(Query &query, bool movement, AtomicFile &file);
    // A workbook with one sheet, texts as text cells and amounts as numeric cells.
    static void writeXlsx(Query &query, bool movement, const QString &fileName);
};

} // namespace mc
