/*
 * Formats numbers, words and Portuguese month names the way Oracle does, through independent
 * functions that keep no state.
 */
#include "OracleText.h"

#include <array>
#include <cmath>

namespace mc {

namespace {

constexpr std::array<const char *, 12> monthNames = { "Janeiro", "Fevereiro", "Março", "Abril", "Maio",
    "Junho", "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro" };
constexpr std::array<const char *, 12> monthAbbreviations
    = { "JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ" };
constexpr int longestMonthName = 9;

} // namespace

QString OracleText::toChar09(double value)
{
    // Rounding precedes the range test, so 99.4 gives " 99" while 99.5 becomes 100 and gives
    // "###".
    const double rounded = std::round(value); // std::round rounds half away from zero, as Oracle
    if (std::fabs(rounded) > 99)
        return QStringLiteral("###");
    const int magnitude = int(std::fabs(rounded));
    const QChar sign = rounded < 0 ? QLatin1Char('-') : QLatin1Char(' ');
    return sign + QString::number(magnitude).rightJustified(2, QLatin1Char('0'));
}

QString OracleText::initCap(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // Any character other than a letter or digit ends the word, and a digit can start one: "d'água
    // 3AB" becomes "D'Água 3ab".
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            result += inWord ? c.toLower() : c.toUpper();
            inWord = true;
        } else {
            result += c;
            inWord = false;
        }
    }
    return result;
}

std::optional<QString> OracleText::rpad(const QString &text, qint64 length, const QString &pad)
{
    if (text.isEmpty() || pad.isEmpty() || length < 1)
        return std::nullopt;
    if (text.size() >= length)
        return text.left(length);
    QString result = text;
    result.reserve(length);
    // The last piece of pad is cut to fit: "x" padded to 4 with "ab" grows to "xab", then "xaba".
    // The loop ends because an empty pad was refused above.
    while (result.size() < length)
        result += pad.left(length - result.size());
    return result;
}

QString OracleText::monthNamePt(int month)
{
    // Decoding comes before padding so that the ç of "Março" counts as one character, not two
    // bytes. A month outside 1 to 12 makes at() throw std::out_of_range.
    return QString::fromUtf8(monthNames.at(month - 1)).leftJustified(longestMonthName, QLatin1Char(' '));
}

QString OracleText::monthAbbreviationPt(int month)
{
    return QString::fromLatin1(monthAbbreviations.at(month - 1));
}

} // namespace mc
