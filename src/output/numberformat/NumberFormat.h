#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace mc {

// Conversions between a number and the text of a numeric edit box, under an explicit pair of
// separators (never the process locale).
//
// Reading keeps only the digits and the first decimal separator of the text and takes the sign
// from its first character, so any text (typed, pasted, formatted) reads as a number: "" and "-"
// read as 0, "-0,5" as -0.5, "1.234,5" as 1234.5 and "ab12,3x" as 12.3 under "," and ".".
//
// Writing rounds half away from zero on the shortest decimal form of the value (1.005 with two
// decimals gives "1,01"), writes exactly `decimals` digits after the separator (none and no
// separator when `decimals` is 0) and never writes a minus sign in front of a zero result.
class NumberFormat {
public:
    NumberFormat(QChar decimalSeparator, QChar thousandsSeparator);
    static NumberFormat fromLocale(const QLocale &locale);
    // "," for decimals, "." for thousands.
    static NumberFormat brazilian();

    QChar decimalSeparator() const { return m_decimal; }
    QChar thousandsSeparator() const { return m_thousands; }

    // The value of any text, as described above. A number too large for a double reads as the
    // largest double of its sign, one too small for it as 0.
    double read(const QString &text) const;
    // Optional minus sign, digits, separator, decimals: "1234,50".
    QString fixed(double value, int decimals) const;
    // Fixed format with thousands separators in the integer part: "1.234,50".
    QString number(double value, int decimals) const;

private:
    QString format(double value, int decimals, bool grouped) const;

    QChar m_decimal;
    QChar m_thousands;
};

} // namespace mc
