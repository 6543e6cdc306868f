/*
 * Streams a report table into one worksheet from top to bottom. The constructor writes the title,
 * header lines and heading row, addRow() appends at m_row, and commit() applies what depends on
 * the whole table: column widths, filter range, frozen panes and print setup. m_widths gathers the
 * widest content of each column along the way, because rows already written are not kept to be
 * measured later.
 */
#include "OutlineWorkbook.h"

#include <algorithm>
#include <cmath>

namespace mc {

namespace {

// Room beside the widest text, and beside a heading for its filter button, in characters.
constexpr double kPadding = 2.0;
constexpr double kFilterButton = 3.0;
// A text column is not widened past this; longer texts are shown cut, as in any sheet.
constexpr double kMaxTextWidth = 80.0;
constexpr double kMinWidth = 8.43;

// Characters an amount takes as the format shows it: digits, group and decimal separators and
// the two-character mark (" D", " C", " _").
double amountWidth(double value)
{
    // The sign is dropped because the width counts a mark instead. For 1234567.5 the text is
    // "1234567.50": 10 characters, plus (7 - 1) / 3 = 2 group separators, plus 2 for the mark,
    // gives 14.
    const QString digits = QString::number(std::fabs(value), 'f', 2);
    const qsizetype integerDigits = digits.indexOf(QLatin1Char('.'));
    return double(digits.size() + (integerDigits - 1) / 3 + 2);
}

} // namespace

OutlineWorkbook::OutlineWorkbook(const QString &fileName, const Layout &layout)
    : m_writer(fileName)
    , m_layout(layout)
{
    m_sheet = m_writer.addWorksheet(layout.sheetName);
    m_writer.setSummaryRowsAbove(m_sheet);
    m_writer.writeText(m_sheet, m_row++, 0, layout.title, true);
    for (const HeaderLine &line : layout.headerLines) {
        m_writer.writeText(m_sheet, m_row, 0, line.caption, true);
        m_writer.writeText(m_sheet, m_row, 1, line.text);
        ++m_row;
    }
    ++m_row; // a blank row between the header and the table
    // With two header lines the title is row 0, the lines are rows 1 and 2, row 3 is blank and the
    // heading is row 4.
    m_headingRow = m_row;
    const QStringList headings = layout.textHeadings + layout.amountHeadings;
    m_widths.assign(size_t(headings.size()), kMinWidth);
    for (int column = 0; column < headings.size(); ++column) {
        m_writer.writeText(m_sheet, m_row, column, headings.at(column), true);
        widen(column, double(headings.at(column).size()) + kFilterButton);
    }
    ++m_row;
}

void OutlineWorkbook::widen(int column, double width)
{
    double &current = m_widths[size_t(column)];
    current = std::max(current, width);
}

void OutlineWorkbook::addRow(
    int level, const QStringList &texts, const std::vector<std::optional<double>> &amounts)
{
    // The level is set while this row is the current one; in constant memory a row can't be
    // changed once a later row has begun.
    m_writer.setRowLevel(m_sheet, m_row, level);
    const int textColumns = int(m_layout.textHeadings.size());
    for (int column = 0; column < textColumns && column < texts.size(); ++column) {
        const QString &text = texts.at(column);
        if (text.isEmpty())
            continue;
        m_writer.writeText(m_sheet, m_row, column, text);
        // A text of 100 characters asks for 102 and gets 80.
        widen(column, std::min(double(text.size()) + kPadding, kMaxTextWidth));
    }
    for (size_t i = 0; i < amounts.size() && i < size_t(m_layout.amountHeadings.size()); ++i) {
        if (!amounts[i])
            continue;
        const int column = textColumns + int(i);
        // The column's own format wins when the list reaches this far and the entry is not empty;
        // otherwise the common format applies.
        const QString &format = qsizetype(i) < m_layout.amountColumnFormats.size()
                && !m_layout.amountColumnFormats.at(qsizetype(i)).isEmpty()
            ? m_layout.amountColumnFormats.at(qsizetype(i))
            : m_layout.amountFormat;
        m_writer.writeNumber(m_sheet, m_row, column, *amounts[i], format);
        widen(column, amountWidth(*amounts[i]) + kPadding);
    }
    // Advances even when every cell was blank, so each call takes exactly one row.
    ++m_row;
}

void OutlineWorkbook::commit()
{
    const int columns = int(m_widths.size());
    for (int column = 0; column < columns; ++column)
        m_writer.setColumnWidth(m_sheet, column, m_widths[size_t(column)]);
    // The arguments name the first cell that scrolls, hence the row after the heading and the
    // first amount column.
    m_writer.freezePanes(m_sheet, m_headingRow + 1, int(m_layout.textHeadings.size()));
    // m_row is the next free row, so the table ends one above it; with no rows added, the range is
    // the heading row alone.
    m_writer.setAutoFilter(m_sheet, m_headingRow, 0, m_row - 1, columns - 1);
    XlsxWriter::PrintSetup print;
    print.landscape = true;
    print.firstRepeatedRow = m_headingRow;
    print.lastRepeatedRow = m_headingRow;
    print.fitToWidth = true;
    print.footer = QStringLiteral("&CPágina &P de &N");
    m_writer.setPrintSetup(m_sheet, print);
    m_writer.commit();
}

} // namespace mc
