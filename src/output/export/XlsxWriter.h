#pragma once

#include "AtomicFile.h"
#include "CNumericLocale.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace mc {

// Writes an Office Open XML workbook, row by row, in constant memory: once a later row has been
// written an earlier one can no longer change. Rows and columns count from 0.
//
// Nothing is lost: the workbook is written to a temporary file beside fileName and renamed into
// place by commit() only when complete (AtomicFile). A writer destroyed without a successful
// commit (an error in the data, a full disk, a read-only folder) removes its temporary file and
// leaves any file already called fileName exactly as it was; an existing file the user may not
// write is refused when the writer is made.
//
// Numbers are written with a point whatever the locale: the writer switches its thread to the C
// numeric locale for its lifetime, so create, use and destroy it on one thread. Texts are written
// as CellText mends them; a text longer than a cell holds is cut, ending with a marker.
// Every failure raises mc::Error naming the file.
class XlsxWriter {
public:
    // The most characters (UTF-16 code units) a cell holds.
    static constexpr int kMaxCellText = 32767;
    // Ends a text that was cut to fit a cell.
    static const QString &cutMarker();
    // Excel's largest column width, in characters of the standard font.
    static constexpr double kMaxColumnWidth = 255.0;

    explicit XlsxWriter(const QString &fileName);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    const QString &fileName() const { return m_file.fileName(); }

    // Appends a worksheet and returns its index. An empty name takes the next free default
    // name ("Sheet2" for the second one).
    int addWorksheet(const QString &name = QString());

    void writeText(int sheet, int row, int column, const QString &text, bool bold = false);
    // numberFormat is a workbook number format such as "#,##0.00"; empty shows the number as it
    // is. Values that are not finite are written as text.
    void writeNumber(int sheet, int row, int column, double value, const QString &numberFormat = QString());
    // A date shown as "dd/mm/yyyy", with " hh:mm:ss" when the time is not midnight. Dates the
    // workbook's calendar cannot hold (before 1900, after 9999) are written as that text.
    void writeDateTime(int sheet, int row, int column, const QDateTime &value);
    // Width in characters of the standard font, at most kMaxColumnWidth.
    void setColumnWidth(int sheet, int column, double width);

    // The deepest outline level a row can take.
    static constexpr int kMaxOutlineLevel = 7;
    // Puts a row at an outline level (0 for none; deeper levels are cut to kMaxOutlineLevel). Rows
    // of a deeper level that follow a row fold into it. Call it before writing the row's cells.
    void setRowLevel(int sheet, int row, int level);
    // Outline buttons on the row above each group instead of below it: the row a group folds into
    // comes before its details.
    void setSummaryRowsAbove(int sheet);
    // Keeps the rows above row and the columns left of column in place while the rest scrolls.
    void freezePanes(int sheet, int row, int column);
    // Filter buttons on firstRow over the columns firstColumn..lastColumn, filtering the rows down
    // to lastRow.
    void setAutoFilter(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn);

    // How a worksheet prints.
    struct PrintSetup {
        bool landscape = false;
        // A4 unless set; the workbook's paper codes (9 is A4).
        int paper = 9;
        // Rows printed again at the top of every page; none when firstRepeatedRow is below 0.
        int firstRepeatedRow = -1;
        int lastRepeatedRow = -1;
        // The columns scaled to the page's width, pages running down as long as needed.
        bool fitToWidth = false;
        // The page footer in the workbook's header/footer codes ("&P" the page number).
        QString footer;
    };
    void setPrintSetup(int sheet, const PrintSetup &setup);

    // Finishes the workbook and puts it in place of fileName.
    void commit();

    // The text as a cell takes it: mended as CellText says, cut to kMaxCellText ending with
    // cutMarker().
    static QByteArray cellText(const QString &text);

private:
    lxw_worksheet *sheetAt(int sheet) const;
    lxw_format *format(const QString &numberFormat, bool bold);
    // operation: what was being written, for the message (UTF-8).
    void check(int status, const char *operation, int systemError = 0) const;
    void discard();
    void finish();

    AtomicFile m_file;
    CNumericLocale m_numbers;
    lxw_workbook *m_workbook = nullptr;
    std::vector<lxw_worksheet *> m_sheets;
    lxw_format *m_dateFormat = nullptr;
    lxw_format *m_dateTimeFormat = nullptr;
    // By number format, with a leading 'b' for bold and 'p' for plain.
    QHash<QString, lxw_format *> m_formats;
};

} // namespace mc
