/*
 * Checks and converts the bytes of a field, and formats dates and amounts for messages. date and
 * cents return nothing on bad input instead of throwing; text tries UTF-8 before ISO-8859-1, and
 * utf8 goes through text for anything but ASCII.
 */
#include "EcdValues.h"

#include <QLocale>
#include <QStringDecoder>

namespace mc {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAscii(QByteArrayView field)
{
    for (const char c : field)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::optional<QDate> EcdValues::date(QByteArrayView field)
{
    if (field.size() != 8)
        return std::nullopt;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        if (!isDigit(field[i]))
            return std::nullopt;
        digits[i] = field[i] - '0';
    }
    // The digits are day, month, year: "31012024" is 31 January 2024, while "31022024" has the
    // right form but is no date, which isValid catches.
    const QDate date(digits[4] * 1000 + digits[5] * 100 + digits[6] * 10 + digits[7],
        digits[2] * 10 + digits[3], digits[0] * 10 + digits[1]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<std::int64_t> EcdValues::cents(QByteArrayView field)
{
    const qsizetype comma = field.indexOf(',');
    const QByteArrayView whole = comma < 0 ? field : field.first(comma);
    const QByteArrayView fraction = comma < 0 ? QByteArrayView() : field.sliced(comma + 1);
    // At most 16 digits plus two decimals make 18, which fits in 64 bits, so value can't overflow
    // before the maxCents check.
    if (whole.isEmpty() || whole.size() > 16 || (comma >= 0 && (fraction.isEmpty() || fraction.size() > 2)))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : whole) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Missing decimals count as zeros: "10000,5" becomes 1000050.
    for (int i = 0; i < 2; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > maxCents)
        return std::nullopt;
    return value;
}

QString EcdValues::text(QByteArrayView field)
{
    if (isAscii(field))
        return QString::fromLatin1(field);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(field);
    if (!utf8.hasError())
        return decoded;
    return QString::fromLatin1(field);
}

QByteArray EcdValues::utf8(QByteArrayView field)
{
    if (isAscii(field))
        return field.toByteArray();
    return text(field).toUtf8();
}

QString EcdValues::formatCents(std::int64_t cents)
{
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // The sign is taken apart because -50 cents has 0 whole units, which would lose it; the result
    // is "-0,50".
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    return sign + brazil.toString(qlonglong(magnitude / 100)) + QLatin1Char(',')
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString EcdValues::formatDate(QDate date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace mc
