/*
 * Turns date text into DateValue objects and back, and does month arithmetic on them. Parsing
 * trims the text, tries the ISO form first and then the day-first form; both read digits through
 * readNumber, let QDate reject impossible dates and hand what follows the date to parseTime.
 * Failure comes back as nullopt, or as -1 from dayKey, which takes a shortcut for ISO text and
 * falls back to the full parser for the rest.
 */
#include "DateValue.h"

namespace mc {

namespace {

bool isDigit(char c)
{
    // Compares with ASCII digits only, so the result does not depend on the locale.
    return c >= '0' && c <= '9';
}

// Reads 1 to maxDigits digits at pos; advances pos. -1 when no digit is there.
int readNumber(QByteArrayView text, qsizetype &pos, int maxDigits)
{
    int value = 0;
    int digits = 0;
    // Callers pass at most 4 as maxDigits, so value cannot overflow. A longer run of digits stops
    // early, and the caller then fails on the separator it expects.
    while (pos < text.size() && digits < maxDigits && isDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// Parses an optional time after a date: separator ' ' or 'T', then HH:MM[:SS[.fraction]] and an
// optional zone ('Z', '+hh:mm', '-hh:mm'). Empty rest means no time.
bool parseTime(QByteArrayView rest, std::optional<int> &seconds)
{
    if (rest.isEmpty())
        return true;
    if (rest[0] != ' ' && rest[0] != 'T')
        return false;
    // Hours, minutes and seconds may each have one or two digits. 14:30:15 becomes 14 * 3600 + 30
    // * 60 + 15 = 52215.
    qsizetype pos = 1;
    const int hours = readNumber(rest, pos, 2);
    if (hours < 0 || hours > 23 || pos >= rest.size() || rest[pos] != ':')
        return false;
    ++pos;
    const int minutes = readNumber(rest, pos, 2);
    if (minutes < 0 || minutes > 59)
        return false;
    int secs = 0;
    if (pos < rest.size() && rest[pos] == ':') {
        ++pos;
        secs = readNumber(rest, pos, 2);
        if (secs < 0 || secs > 59)
            return false;
        if (pos < rest.size() && rest[pos] == '.') {
            ++pos;
            while (pos < rest.size() && isDigit(rest[pos]))
                ++pos;
        }
    }
    if (pos < rest.size()) {
        const char zone = rest[pos];
        if (zone != 'Z' && zone != '+' && zone != '-')
            return false;
    }
    seconds = hours * 3600 + minutes * 60 + secs;
    return true;
}

std::optional<DateValue> parseIso(QByteArrayView text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    qsizetype pos = 0;
    const int year = readNumber(text, pos, 4);
    // readNumber accepts fewer digits than asked for, so the position is what proves that all four
    // were there. The month and day checks below work the same way.
    if (pos != 4)
        return std::nullopt;
    pos = 5;
    const int month = readNumber(text, pos, 2);
    if (pos != 7)
        return std::nullopt;
    pos = 8;
    const int day = readNumber(text, pos, 2);
    if (pos != 10)
        return std::nullopt;
    const QDate date(year, month, day);
    std::optional<int> seconds;
    if (!date.isValid() || !parseTime(text.sliced(10), seconds))
        return std::nullopt;
    return DateValue(date, seconds);
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // 2000 is a leap year because 400 divides it; 1900 is not. The table is indexed with month -
    // 1, so callers must have checked that month is 1 to 12.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

std::optional<DateValue> DateValue::parseDayFirst(QByteArrayView text)
{
    qsizetype pos = 0;
    const int day = readNumber(text, pos, 2);
    if (day < 0 || pos >= text.size() || text[pos] != '/')
        return std::nullopt;
    ++pos;
    const int month = readNumber(text, pos, 2);
    if (month < 0 || pos >= text.size() || text[pos] != '/')
        return std::nullopt;
    ++pos;
    const qsizetype yearStart = pos;
    const int year = readNumber(text, pos, 4);
    // Day and month may have one digit, but the year needs exactly four: 5/1/2024 is accepted and
    // 5/1/24 is not.
    if (pos - yearStart != 4)
        return std::nullopt;
    const QDate date(year, month, day);
    std::optional<int> seconds;
    if (!date.isValid() || !parseTime(text.sliced(pos), seconds))
        return std::nullopt;
    return DateValue(date, seconds);
}

std::optional<DateValue> DateValue::parse(QByteArrayView text)
{
    text = text.trimmed();
    if (auto iso = parseIso(text))
        return iso;
    return parseDayFirst(text);
}

// For 2024-01-31 the key is 2024 * 10000 + 1 * 100 + 31 = 20240131. The shortcut builds no QDate;
// text that fails its checks goes through parse().
int DateValue::dayKey(QByteArrayView text)
{
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
        const char *p = text.data();
        bool digits = true;
        for (int i : { 0, 1, 2, 3, 5, 6, 8, 9 })
            digits = digits && isDigit(p[i]);
        if (digits) {
            const int year = (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
            const int month = (p[5] - '0') * 10 + (p[6] - '0');
            const int day = (p[8] - '0') * 10 + (p[9] - '0');
            // The month is tested before daysInMonth runs, which keeps its table index in range.
            if (month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month))
                return year * 10000 + month * 100 + day;
        }
    }
    const auto value = parse(text);
    if (!value)
        return -1;
    const QDate d = value->date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

QString DateValue::toText() const
{
    QString text = m_date.toString(QStringLiteral("yyyy-MM-dd"));
    if (m_seconds) {
        const int s = *m_seconds;
        // With 52215 seconds: 52215 / 3600 = 14, 870 % 60 = 30 and 52215 % 60 = 15, giving
        // 14:30:15.
        text += QLatin1Char(' ') + twoDigits(s / 3600) + QLatin1Char(':') + twoDigits(s / 60 % 60)
            + QLatin1Char(':') + twoDigits(s % 60);
    }
    return text;
}

DateValue DateValue::addMonths(int months) const
{
    // Moving from the first of the month keeps QDate from shortening the day itself. 30 April plus
    // one month gives 31 May, since 30 is April's last day; 30 January 2024 plus one month gives
    // 29 February.
    const QDate firstOfTarget = QDate(m_date.year(), m_date.month(), 1).addMonths(months);
    const bool lastOfMonth = m_date.day() == m_date.daysInMonth();
    const int day
        = lastOfMonth ? firstOfTarget.daysInMonth() : std::min(m_date.day(), firstOfTarget.daysInMonth());
    return DateValue(QDate(firstOfTarget.year(), firstOfTarget.month(), day), m_seconds);
}

DateValue DateValue::lastDay() const
{
    return DateValue(QDate(m_date.year(), m_date.month(), m_date.daysInMonth()), m_seconds);
}

} // namespace mc
