/*
 * Turns numbers, dates and times into text from a pattern. For a number, the format is split into
 * sections, one is picked by the sign of the value, parsed into a NumberSection and applied to the
 * magnitude. Rounding and padding work on decimal digit strings rather than on the double, so
 * binary error does not creep in. Dates take a separate path, a single left-to-right scan that
 * remembers whether an hour was just written. The functions share no state, so calls may come in
 * any order.
 */
#include "DisplayFormat.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mc {

namespace {

// One parsed section. Invariant: minDecimals never exceeds maxDecimals, so the fraction can be
// rounded to the larger first and then trimmed or padded to the smaller.
struct NumberSection {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isPatternChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Splits at ';' outside quotes.
QStringList splitSections(const QString &format)
{
    // Quotes stay in the pieces because parseSection needs them to tell literal text from pattern
    // characters. An unclosed quote runs to the end of the format.
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    // Appended even when empty, so the list has at least one entry and formatNumber can take
    // section 0 unchecked.
    sections.append(current);
    return sections;
}

// Walks the text once, with literal pointing at the prefix until the pattern has ended and at the
// suffix from then on. "R$ #,##0.00" gives prefix "R$ ", grouping, one integer digit and two
// decimals.
NumberSection parseSection(const QString &text)
{
    NumberSection section;
    QString *literal = &section.prefix;
    bool inPattern = false;
    bool patternDone = false;
    bool afterPoint = false;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal->append(c);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            // A quote after the pattern ends it, even when nothing stands between the quotes.
            if (inPattern) {
                patternDone = true;
                literal = &section.suffix;
            }
            continue;
        }
        // Once the pattern has ended, its characters count as plain text: in "0.0 (0)" the suffix
        // is " (0)".
        if (isPatternChar(c) && !patternDone) {
            inPattern = true;
            if (c == QLatin1Char('.')) {
                afterPoint = true;
            } else if (c == QLatin1Char(',')) {
                // A comma after the decimal point is swallowed without switching grouping on.
                section.grouping = section.grouping || !afterPoint;
            } else if (afterPoint) {
                ++section.maxDecimals;
                // A '0' makes the places before it compulsory too: "0.#0" has two compulsory
                // decimals, "0.0#" one compulsory and one optional.
                if (c == QLatin1Char('0'))
                    section.minDecimals = section.maxDecimals;
            } else if (c == QLatin1Char('0')) {
                ++section.minIntegerDigits;
            }
            continue;
        }
        if (inPattern) {
            patternDone = true;
            literal = &section.suffix;
        }
        literal->append(c);
    }
    return section;
}

// The magnitude of value as decimal digits: integer part and fraction, exactly as the shortest
// text that reads back as the same double.
void decimalDigits(double magnitude, std::string &integerPart, std::string &fraction)
{
    // Fixed notation of a double needs at most 309 integer digits, or a little over 320 decimals
    // for the tiniest values, so the buffer holds any finite magnitude. Infinities and NaN are
    // turned away earlier, in formatNumber.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    const std::string text(buffer, result.ptr);
    const auto point = text.find('.');
    integerPart = text.substr(0, point);
    fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
}

// Rounds half away from zero at maxDecimals; returns false when the result is zero.
bool roundDigits(std::string &integerPart, std::string &fraction, int maxDecimals)
{
    // Fractions already short enough are left as they are; padding them is the job of
    // applySection.
    if (static_cast<int>(fraction.size()) > maxDecimals) {
        // The first dropped digit decides alone. With two decimals, 1.005 has the fraction "005":
        // the last 5 rounds up and leaves "01".
        const bool up = fraction[maxDecimals] >= '5';
        fraction.resize(maxDecimals);
        if (up) {
            // Carries leftwards through the nines. With two decimals, 9.995 becomes "99" and
            // rounds up: both nines turn to 0, the carry passes into the integer part, its 9 turns
            // to 0 and a leading 1 is inserted, giving 10.00.
            int i = maxDecimals - 1;
            for (; i >= 0; --i) {
                if (fraction[i] == '9') {
                    fraction[i] = '0';
                } else {
                    ++fraction[i];
                    break;
                }
            }
            if (i < 0) {
                int j = static_cast<int>(integerPart.size()) - 1;
                for (; j >= 0; --j) {
                    if (integerPart[j] == '9') {
                        integerPart[j] = '0';
                    } else {
                        ++integerPart[j];
                        break;
                    }
                }
                if (j < 0)
                    integerPart.insert(integerPart.begin(), '1');
            }
        }
    }
    const auto nonZero = [](char c) { return c != '0'; };
    return std::any_of(integerPart.begin(), integerPart.end(), nonZero)
        || std::any_of(fraction.begin(), fraction.end(), nonZero);
}

// Expects a magnitude without sign; minus asks for a '-' in front of the digits.
QString applySection(
    const NumberSection &section, double magnitude, bool minus, const NumberSeparators &separators)
{
    std::string integerPart;
    std::string fraction;
    decimalDigits(magnitude, integerPart, fraction);
    // Must run before the trimming below, since a carry can leave new trailing zeros or lengthen
    // the integer part.
    const bool nonZero = roundDigits(integerPart, fraction, section.maxDecimals);

    while (static_cast<int>(fraction.size()) > section.minDecimals && !fraction.empty()
        && fraction.back() == '0')
        fraction.pop_back();
    while (static_cast<int>(fraction.size()) < section.minDecimals)
        fraction.push_back('0');

    // Drops the single "0" of values below one, so that only '0' places in the pattern write it:
    // 0.5 prints as "0,5" with "0.0" but as ",5" with "#.#", given a decimal comma.
    const auto firstDigit = integerPart.find_first_not_of('0');
    integerPart = firstDigit == std::string::npos ? std::string() : integerPart.substr(firstDigit);
    while (static_cast<int>(integerPart.size()) < section.minIntegerDigits)
        integerPart.insert(integerPart.begin(), '0');

    QString digits;
    const int length = static_cast<int>(integerPart.size());
    // A separator goes before a digit when a multiple of three digits remains: 1234567 gets one at
    // i = 1 (six left) and at i = 4 (three left). Padding zeros are grouped as well.
    for (int i = 0; i < length; ++i) {
        if (section.grouping && i > 0 && (length - i) % 3 == 0)
            digits.append(separators.thousands);
        digits.append(QLatin1Char(integerPart[i]));
    }
    if (!fraction.empty()) {
        digits.append(separators.decimal);
        digits.append(QLatin1String(fraction.data(), static_cast<qsizetype>(fraction.size())));
    }
    QString text = section.prefix;
    // The sign follows the prefix, and a value that rounds to zero loses it: -0.004 with "0.00"
    // prints no minus.
    if (minus && nonZero)
        text.append(QLatin1Char('-'));
    return text + digits + section.suffix;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

// Dispatches on the type held by the variant. Numbers are handled even without a format; dates and
// times without one fall through to Qt's own text.
QString DisplayFormat::format(
    const QVariant &value, const QString &format, const NumberSeparators &separators)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (isNumeric(value)) {
        // Integers without a format skip the conversion to double, which could not hold every
        // 64-bit value exactly.
        const bool integral = value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
        if (format.isEmpty() && integral)
            return value.toString();
        return formatNumber(value.toDouble(), format, separators);
    }
    if (!format.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::QDate:
            // A date alone is taken at midnight and a time alone on a fixed day, since
            // formatDateTime needs both halves.
            return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), format);
        case QMetaType::QDateTime:
            return formatDateTime(value.toDateTime(), format);
        case QMetaType::QTime:
            return formatDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()), format);
        default:
            break;
        }
    }
    return value.toString();
}

QString DisplayFormat::formatNumber(double value, const QString &format, const NumberSeparators &separators)
{
    if (!std::isfinite(value))
        return QString();
    // The default pattern is not empty, so this calls itself once. It writes at least one integer
    // digit and no trailing zeros.
    if (format.isEmpty())
        return formatNumber(value, QStringLiteral("0.###############"), separators);
    const QStringList sections = splitSections(format);
    // Tests the value before rounding: 0.001 with "0.00;(0.00);-" uses the first section and
    // prints as zero there, not as "-". With fewer than three sections zero also uses the first.
    if (value == 0.0 && sections.size() >= 3)
        return applySection(parseSection(sections.at(2)), 0.0, false, separators);
    // The negative section supplies its own marking, so the magnitude goes in with no minus: -5
    // with "0;(0)" gives "(5)".
    if (value < 0.0 && sections.size() >= 2)
        return applySection(parseSection(sections.at(1)), -value, false, separators);
    return applySection(parseSection(sections.at(0)), std::fabs(value), value < 0.0, separators);
}

QString DisplayFormat::formatDateTime(const QDateTime &moment, const QString &format)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    bool lastWasHour = false;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Without a closing quote the rest of the format is copied. The continue leaves
            // lastWasHour alone, so in "hh'h'mm" the "mm" still means minutes.
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out.append(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        // A run is the same letter repeated in either case, and its length picks the padded or the
        // short form.
        qsizetype run = 1;
        while (i + run < n && format.at(i + run).toLower() == lower)
            ++run;
        bool hour = false;
        if (lower == QLatin1Char('d')) {
            out.append(run >= 2 ? twoDigits(date.day()) : QString::number(date.day()));
        } else if (lower == QLatin1Char('y')) {
            // One or two letters print the last two digits of the year, three or more the whole
            // year.
            out.append(run >= 3 ? QString::number(date.year()) : twoDigits(date.year() % 100));
        } else if (lower == QLatin1Char('m')) {
            const int number = lastWasHour ? time.minute() : date.month();
            out.append(run >= 2 ? twoDigits(number) : QString::number(number));
        } else if (lower == QLatin1Char('n')) {
            out.append(run >= 2 ? twoDigits(time.minute()) : QString::number(time.minute()));
        } else if (lower == QLatin1Char('h')) {
            out.append(run >= 2 ? twoDigits(time.hour()) : QString::number(time.hour()));
            hour = true;
        } else if (lower == QLatin1Char('s')) {
            out.append(run >= 2 ? twoDigits(time.second()) : QString::number(time.second()));
        } else {
            out.append(format.mid(i, run));
            // Separators between an hour and "mm" keep "mm" meaning minutes.
            hour = lastWasHour && !c.isLetter();
        }
        // Any other code clears the flag, so in "hh:mm dd/mm" the first "mm" is minutes and the
        // second the month.
        lastWasHour = hour;
        i += run;
    }
    return out;
}

} // namespace mc
