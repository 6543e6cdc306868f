#pragma once

#include <QDateTime>
#include <QString>

namespace mc {

class FieldValue;
class XlsxWriter;

// What one exported field becomes in a worksheet cell, by the two typing rules of the exports.
struct SpreadsheetCell {
    enum class Kind { Blank, Number, DateTime, Text };

    Kind kind = Kind::Blank;
    double number = 0.0;
    QDateTime dateTime;
    // The text of a text cell; for the byText rule, the text form the cell was read from.
    QString text;

    // By the field's text form, read with the library's formats: text that reads as a number
    // (decimal separator, optional sign and exponent, no group separators) becomes that number,
    // so "00123" is 123; text that reads as a date in the short date format, optionally followed
    // by a time, becomes that date; anything else stays text. A null field is blank.
    static SpreadsheetCell byText(const FieldValue &field);
    // By the field's data type: floating-point values and integers that a number holds exactly
    // become numbers, dates and date-times become dates, everything else is its text form. A null
    // field is blank whatever its type: a missing amount or date is never written as 0.
    static SpreadsheetCell byFieldType(const FieldValue &field);

    // Reads text as a number written with decimalSeparator; false when it is not one.
    static bool readNumber(const QString &text, QChar decimalSeparator, double *value);
    // Reads text as a date in the library's short date format, optionally followed by a time
    // (hh:mm or hh:mm:ss); false when it is not one.
    static bool readDateTime(const QString &text, QDateTime *value);

    // Writes the cell; a blank cell writes nothing.
    void write(XlsxWriter &writer, int sheet, int row, int column) const;
};

} // namespace mc
