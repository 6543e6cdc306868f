#pragma once

#include "ProgressControl.h"

#include <QString>
#include <QStringList>

namespace mc {

class AtomicFile;
class Query;
struct MonthlyReportOptions;
struct PreparedReport;

// Writes the rows of an open report query for other programs: one row per report line, in report
// order, with the classification, the description, the twelve month columns oldest first and, for
// the movement layout, the total. Amounts are signed (debit positive). Rows go to the file as they
// are read, so the query may be unidirectional. Files are written through AtomicFile: a failure
// (full disk, a write cut short, a protected file) leaves any earlier file as it was and raises
// mc::Error naming the file and the cause. A control sees the rows written; its cancel ends the
// write with mc::SilentAbort and leaves no file.
class MonthlyReportExport {
public:
    // The columns written, for the movement layout or the balance layout.
    static QStringList columns(bool movement);

    // ';'-separated text, UTF-8, a point as decimal separator and two decimals; texts mended as
    // in the workbook (CellText).
    static void writeCsv(
        Query &query, bool movement, const QString &fileName, const ProgressControl &control = {});
    // Into file, which this begins and commits.
    static void writeCsv(Query &query, bool movement, AtomicFile &file, const ProgressControl &control = {});
    // A workbook that keeps the report's tree (OutlineWorkbook): the layout's title, the company,
    // the branches (branchCaption), the reference with its options (referenceCaption) and the
    // header's four check marks above the table; the headings "Classificação", "Descrição", the
    // twelve months as "JAN/2025" ending with the base month, and "Total" in the movement layout;
    // each line at the outline level of its classification in the tree; amounts signed, shown
    // with D and C and the layout's zero mark ("_" in the movement layout, none in the balance
    // layout), as the pages show them. The header texts are the prepared report's, the layout and
    // the base month the options' that ran it.
    static void writeXlsx(const PreparedReport &prepared, const MonthlyReportOptions &options,
        const QString &fileName, const ProgressControl &control = {});
    // The month headings of the workbook, oldest first: "JAN/2025" ... the base month.
    static QStringList monthHeadings(int month, int year);
    // The workbook's number format of the amounts of a layout.
    static QString amountFormat(bool movement);
};

} // namespace mc
