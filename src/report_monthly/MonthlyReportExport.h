#pragma once

#include <QString>
#include <QStringList>

namespace mc {

class Query;

// Writes the rows of an open report query for other programs: one row per report line, in report
// order, with the classification, the description, the twelve month columns oldest first and, for
// the movement layout, the total. Amounts are signed (debit positive). Files are written under a
// temporary name beside the target and renamed only when complete, so a failure leaves any
// earlier file as it was; failures raise mc::Error naming the file.
class MonthlyReportExport
{
public:
    // The columns written, for the movement layout or the balance layout.
    static QStringList columns(bool movement);

    // ';'-separated text, UTF-8, a point as decimal separator and two decimals.
    static void writeCsv(Query &query, bool movement, const QString &fileName);
    // A workbook with one sheet, texts as text cells and amounts as numeric cells.
    static void writeXlsx(Query &query, bool movement, const QString &fileName);
};

} // namespace mc
