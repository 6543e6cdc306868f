#pragma once

#include "XlsxWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mc {

// A report table as a workbook that keeps the report's tree, on one worksheet:
//  - the report's title (bold) and its header lines ("Empresa:" and its text, ...) above the table;
//  - a bold heading row, frozen with everything above it and with the text columns, carrying
//    filter buttons over the table;
//  - one row per report line, at the outline level its caller gives, the button of each group on
//    the line the group folds into (summary rows above their details);
//  - text columns, then amount columns holding signed numbers shown through a number format, one
//    for all or one per column (the sign, the debit/credit mark and the zero mark are the
//    format's business, so sums of the cells stay right); a missing amount is a blank cell;
//  - columns fitted to the longest heading or value (header lines overflow and are not counted);
//  - printed landscape on A4, as wide as one page, the heading row again on every page, the page
//    number in the footer.
// Rows go to the file as they are added, in constant memory. The file appears only when commit()
// succeeds (XlsxWriter); failures raise mc::Error and leave an existing file as it was.
class OutlineWorkbook {
public:
    struct HeaderLine {
        QString caption;
        QString text;
    };

    struct Layout {
        QString sheetName;
        QString title;
        QList<HeaderLine> headerLines;
        QStringList textHeadings;
        QStringList amountHeadings;
        // A workbook number format, such as "#,##0.00;-#,##0.00".
        QString amountFormat;
        // Another format for some amount columns, in their order; an empty one keeps amountFormat.
        QStringList amountColumnFormats;
    };

    OutlineWorkbook(const QString &fileName, const Layout &layout);

    // The worksheet row (from 0) of the heading row.
    int headingRow() const { return m_headingRow; }

    // texts and amounts in column order; missing values at the end are blank.
    void addRow(int level, const QStringList &texts, const std::vector<std::optional<double>> &amounts);
    void commit();

private:
    void widen(int column, double width);

    XlsxWriter m_writer;
    Layout m_layout;
    int m_sheet = 0;
    int m_headingRow = 0;
    int m_row = 0;
    std::vector<double> m_widths;
};

} // namespace mc
