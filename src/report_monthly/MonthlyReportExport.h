#pragma once

#include "ExportColumn.h"
#include "ProgressControl.h"
#include "ReportRowExport.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mc {

class Query;
struct MonthlyReportOptions;
struct PreparedReport;

// The monthly report's rows for other programs, through the shared writers (ReportCsvWriter,
// ReportWorkbookWriter): one row per report line, in report order, with the classification, the
// description, the twelve month columns oldest first and, for the movement layout, the total.
// Amounts are signed (debit positive). Files are written atomically: a failure leaves any earlier
// file as it was and raises mc::Error naming the file and the cause; a control's cancel ends the
// write with mc::SilentAbort and leaves no file.
class MonthlyReportExport {
public:
    // The columns written for the movement layout or the balance layout; the workbook's month
    // headings are those of the base month and year ("JAN/2025" ... the base month).
    static std::vector<ExportColumn> columns(bool movement, int month, int year);

    // The CSV file: the fields as headings, amounts with a point and two decimals.
    static void writeCsv(
        Query &query, bool movement, const QString &fileName, const ProgressControl &control = {});
    // The workbook that keeps the report's tree: the layout's title, the company, the branches,
    // the reference with its options and the header's four check marks above the table; the
    // headings "Classificação", "Descrição", the twelve months and "Total" in the movement layout;
    // amounts shown with D and C and the layout's zero mark ("_" in the movement layout, none in
    // the balance layout), as the pages show them. The header texts are the prepared report's,
    // the layout and the base month the options' that ran it.
    static void writeXlsx(const PreparedReport &prepared, const MonthlyReportOptions &options,
        const QString &fileName, const ProgressControl &control = {});
    // Both of them for the rows of a run: what the runner and the preview write.
    static ReportRowExport rowExport(const PreparedReport &prepared, const MonthlyReportOptions &options);
    // The month headings of the workbook, oldest first: "JAN/2025" ... the base month.
    static QStringList monthHeadings(int month, int year);
    // The workbook's number format of the amounts of a layout.
    static QString amountFormat(bool movement);
};

} // namespace mc
