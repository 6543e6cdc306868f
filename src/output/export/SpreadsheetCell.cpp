/*
 * Turns a field into a typed cell by one of two rules and writes that cell through XlsxWriter.
 * byFieldType() trusts the declared type, or the value's own type when none is declared; byText()
 * tries to read text first as a number and then as a date. Both readers accept a text only as a
 * whole and leave their output argument untouched when they return false, so byText() can try one
 * after the other.
 */
#include "SpreadsheetCell.h"

#include "FieldValue.h"
#include "FormatSettings.h"
#include "XlsxWriter.h"

#include <QLocale>

#include <cmath>

namespace mc {

namespace {

// Integers beyond this lose digits as a number and are written as text instead.
constexpr qint64 kExactIntegerLimit = qint64(1) << 53;

bool isDigit(QChar c)
{
    // ASCII digits only, unlike QChar::isDigit(), which accepts digits of other scripts;
    // readNumber() narrows these characters to char.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The separator of the short date format: its first character that is not a letter.
QChar dateSeparator(const QString &format)
{
    // "dd/MM/yyyy" gives "/"; a format of letters alone falls back to "/" as well.
    for (QChar c : format) {
        if (!c.isLetter())
            return c;
    }
    return QLatin1Char('/');
}

// Digits separated by exactly two date separators.
bool looksLikeDate(const QString &text, QChar separator)
{
    int separators = 0;
    bool digitBefore = false;
    for (QChar c : text) {
        if (isDigit(c)) {
            // A separator counts only after a digit, so "1//2" and "/1/2" fail. "01/02/2024"
            // passes with two separators and a digit at the end.
            digitBefore = true;
        } else if (c == separator && digitBefore) {
            ++separators;
            digitBefore = false;
        } else {
            return false;
        }
    }
    return separators == 2 && digitBefore;
}

SpreadsheetCell numberCell(double value)
{
    SpreadsheetCell cell;
    cell.kind = SpreadsheetCell::Kind::Number;
    cell.number = value;
    return cell;
}

SpreadsheetCell dateCell(const QDateTime &value)
{
    SpreadsheetCell cell;
    // An invalid date leaves the cell blank.
    if (value.isValid()) {
        cell.kind = SpreadsheetCell::Kind::DateTime;
        cell.dateTime = value;
    }
    return cell;
}

SpreadsheetCell textCell(const QString &text)
{
    SpreadsheetCell cell;
    cell.kind = SpreadsheetCell::Kind::Text;
    cell.text = text;
    return cell;
}

SpreadsheetCell integerCell(const FieldValue &field)
{
    const qint64 value = field.asInteger();
    // Both limits are themselves accepted. 9007199254740993, one above the limit, would round to
    // 9007199254740992 as a double, so it goes out as its text.
    if (value > kExactIntegerLimit || value < -kExactIntegerLimit)
        return textCell(field.asString());
    return numberCell(double(value));
}

} // namespace

bool SpreadsheetCell::readNumber(const QString &text, QChar decimalSeparator, double *value)
{
    // Rebuilds the text in C notation while checking it: with a comma as the separator, "-1,5e3"
    // becomes "-1.5e3" and reads as -1500.
    const QString trimmed = text.trimmed();
    QByteArray normal;
    normal.reserve(trimmed.size());
    qsizetype i = 0;
    const qsizetype size = trimmed.size();
    if (i < size && (trimmed.at(i) == QLatin1Char('+') || trimmed.at(i) == QLatin1Char('-')))
        normal.append(char(trimmed.at(i++).unicode()));
    // Counts digits on both sides of the separator, so "5," and ",5" are numbers but a lone "," or
    // "-" is not.
    int mantissaDigits = 0;
    for (; i < size && isDigit(trimmed.at(i)); ++i, ++mantissaDigits)
        normal.append(char(trimmed.at(i).unicode()));
    if (i < size && trimmed.at(i) == decimalSeparator) {
        normal.append('.');
        for (++i; i < size && isDigit(trimmed.at(i)); ++i, ++mantissaDigits)
            normal.append(char(trimmed.at(i).unicode()));
    }
    if (mantissaDigits == 0)
        return false;
    if (i < size && (trimmed.at(i) == QLatin1Char('e') || trimmed.at(i) == QLatin1Char('E'))) {
        normal.append('e');
        ++i;
        if (i < size && (trimmed.at(i) == QLatin1Char('+') || trimmed.at(i) == QLatin1Char('-')))
            normal.append(char(trimmed.at(i++).unicode()));
        int exponentDigits = 0;
        for (; i < size && isDigit(trimmed.at(i)); ++i, ++exponentDigits)
            normal.append(char(trimmed.at(i).unicode()));
        // An exponent mark needs digits after it: "1e" and "1e+" stay text.
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over rejects the whole text. With a decimal comma, "1.234,56" stops at the
    // point and is not a number.
    if (i != size)
        return false;
    bool ok = false;
    const double number = QLocale::c().toDouble(QString::fromLatin1(normal), &ok);
    // An exponent too large for a double, as in "1e999", is refused here.
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

bool SpreadsheetCell::readDateTime(const QString &text, QDateTime *value)
{
    const FormatSettings &format = FormatSettings::instance();
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? trimmed : trimmed.left(space);
    // Checks the shape before parsing, so the date parser sees just digits and two separators.
    if (!looksLikeDate(datePart, dateSeparator(format.shortDateFormat())))
        return false;
    const QDate date = format.stringToDate(datePart);
    if (!date.isValid())
        return false;
    // A date without a time means midnight, which XlsxWriter shows as a date alone.
    QTime time(0, 0);
    if (space >= 0) {
        const QString timePart = trimmed.mid(space + 1).trimmed();
        time = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(timePart, QStringLiteral("H:mm"));
        if (!time.isValid())
            return false;
    }
    *value = QDateTime(date, time);
    return true;
}

SpreadsheetCell SpreadsheetCell::byText(const FieldValue &field)
{
    if (field.isNull())
        return {};
    const QString text = field.asString();
    SpreadsheetCell cell = textCell(text);
    double number = 0.0;
    QDateTime dateTime;
    switch (field.dataType()) {
    // The text form of a number or a date always reads back as one; the value itself is exact.
    case DataType::Float:
    case DataType::Integer:
        cell = numberCell(field.asFloat());
        break;
    case DataType::Date:
    case DataType::DateTime:
        cell = dateCell(field.asDateTime());
        break;
    default:
        // The number is tried first, yet a date written with points is not lost to it:
        // "01.02.2024" leaves ".2024" unread even when the point is the decimal separator.
        if (readNumber(text, FormatSettings::instance().decimalSeparator(), &number))
            cell = numberCell(number);
        else if (readDateTime(text, &dateTime))
            cell = dateCell(dateTime);
        break;
    }
    // Set again because numberCell() and dateCell() return new cells without text, and
    // SpreadsheetExport measures column widths by it. A cell left blank by an invalid date keeps
    // its text form too.
    cell.text = text;
    return cell;
}

SpreadsheetCell SpreadsheetCell::byFieldType(const FieldValue &field)
{
    if (field.isNull())
        return {};
    switch (field.dataType()) {
    case DataType::Float:
        return numberCell(field.asFloat());
    case DataType::Integer:
        return integerCell(field);
    case DataType::Date:
    case DataType::DateTime:
        return dateCell(field.asDateTime());
    case DataType::Unknown:
        // A computed column declares no type; its value tells what it holds.
        switch (field.value().typeId()) {
        case QMetaType::Double:
            return numberCell(field.asFloat());
        case QMetaType::Int:
        case QMetaType::LongLong:
            return integerCell(field);
        default:
            return textCell(field.asString());
        }
    default:
        return textCell(field.asString());
    }
}

void SpreadsheetCell::write(XlsxWriter &writer, int sheet, int row, int column) const
{
    switch (kind) {
    case Kind::Blank:
        break;
    case Kind::Number:
        writer.writeNumber(sheet, row, column, number);
        break;
    case Kind::DateTime:
        writer.writeDateTime(sheet, row, column, dateTime);
        break;
    case Kind::Text:
        writer.writeText(sheet, row, column, text);
        break;
    }
}

} // namespace mc
