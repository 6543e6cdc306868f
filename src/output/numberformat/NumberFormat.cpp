/*
 * Converts between doubles and edit box text by working on strings of ASCII digits. Reading
 * filters the text down to digits and one point, parses that in the C locale and applies the sign
 * last. Both writing methods share one routine that takes the shortest decimal digits of the
 * value, rounds them by hand with a carry, and only then adds sign and separators. The object
 * holds nothing but its two separators, so calls can come in any order.
 */
#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mc {

namespace {

bool isAsciiDigit(QChar c)
{
    // Digits of other scripts, which QChar::isDigit would accept, are dropped, so the text handed
    // to the C locale is plain ASCII.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Adds one unit in the last place of a string of ASCII digits; returns false when the carry runs
// out of the front ("999" becomes "000").
bool incrementDigits(QString &digits)
{
    // An empty string returns false at once, which passes the carry straight on to the integer
    // part when no decimals are kept.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return true;
        }
        digits[i] = QLatin1Char('0');
    }
    return false;
}

QString groupThousands(const QString &digits, QChar separator)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // The count runs from the right: "1234567" gets separators before the 2 and the 5, where 6
        // and 3 digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

NumberFormat::NumberFormat(QChar decimalSeparator, QChar thousandsSeparator)
    : m_decimal(decimalSeparator)
    , m_thousands(thousandsSeparator)
{
}

NumberFormat NumberFormat::fromLocale(const QLocale &locale)
{
    return NumberFormat(locale.decimalPoint().at(0), locale.groupSeparator().at(0));
}

NumberFormat NumberFormat::brazilian()
{
    return fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

double NumberFormat::read(const QString &text) const
{
    // The leading zero makes "" and ",5" parse as "0" and "0.5".
    QString kept = QStringLiteral("0");
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            kept += c;
        } else if (c == m_decimal && !separatorSeen) {
            kept += QLatin1Char('.');
            separatorSeen = true;
        }
    }
    const bool anythingKept = kept.size() > 1;
    if (kept.endsWith(QLatin1Char('.')))
        kept.chop(1);
    bool ok = false;
    double value = QLocale::c().toDouble(kept, &ok);
    // Qt refuses both ends of the range: a whole part beyond the largest double, and a fraction
    // so small that it rounds to zero.
    if (!ok) {
        // Without a point indexOf gives -1, and left(-1) returns the whole string.
        const QString whole = kept.left(kept.indexOf(QLatin1Char('.')));
        const bool belowOne
            = std::all_of(whole.begin(), whole.end(), [](QChar c) { return c == QLatin1Char('0'); });
        value = belowOne ? 0.0 : std::numeric_limits<double>::max();
    }
    if (anythingKept && text.startsWith(QLatin1Char('-')))
        value = -value;
    return value + 0.0; // -0.0 reads as 0
}

QString NumberFormat::fixed(double value, int decimals) const
{
    return format(value, decimals, false);
}

QString NumberFormat::number(double value, int decimals) const
{
    return format(value, decimals, true);
}

QString NumberFormat::format(double value, int decimals, bool grouped) const
{
    // Digits are needed below, so NaN becomes 0 and an infinity the largest double of its sign.
    if (std::isnan(value))
        value = 0;
    else if (std::isinf(value))
        value = std::copysign(std::numeric_limits<double>::max(), value);
    decimals = std::max(decimals, 0);

    const QString shortest = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? shortest : shortest.left(point);
    QString fraction = point < 0 ? QString() : shortest.mid(point + 1);

    if (fraction.size() > decimals) {
        const bool roundUp = fraction[decimals] >= QLatin1Char('5');
        fraction.truncate(decimals);
        // The carry moves from fraction to integer to a new digit: 9.996 with two decimals goes
        // "99" to "00", "9" to "0", then "10".
        if (roundUp && !incrementDigits(fraction) && !incrementDigits(integer))
            integer.prepend(QLatin1Char('1'));
    } else {
        fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
    }

    const auto isZero = [](const QString &digits) {
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == QLatin1Char('0'); });
    };
    // Tested after rounding, so -0.004 with two decimals loses its minus.
    const bool negative = std::signbit(value) && !(isZero(integer) && isZero(fraction));

    QString text;
    if (negative)
        text += QLatin1Char('-');
    text += grouped ? groupThousands(integer, m_thousands) : integer;
    if (decimals > 0)
        text += m_decimal + fraction;
    return text;
}

} // namespace mc
