#include "FormatSettings.h"

#include <QLocale>
#include <QRegularExpression>

namespace mc {

FormatSettings &FormatSettings::instance()
{
    static FormatSettings settings;
    return settings;
}

FormatSettings::FormatSettings()
    : m_shortDateFormat(QStringLiteral("dd/mm/yyyy"))
{
    resetSeparators();
}

void FormatSettings::resetSeparators()
{
    QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        system = QLocale(QLocale::Portuguese, QLocale::Brazil);
    m_decimalSeparator = system.decimalPoint().at(0);
    m_thousandSeparator = system.groupSeparator().at(0);
}

void FormatSettings::setShortDateFormat(const QString &format)
{
    m_shortDateFormat = format;
}

void FormatSettings::setSeparators(QChar decimal, QChar thousand)
{
    m_decimalSeparator = decimal;
    m_thousandSeparator = thousand;
}

// The host writes months as "mm" and minutes as "nn"; Qt writes months as "MM".
QString FormatSettings::qtDateFormat() const
{
    QString format = m_shortDateFormat;
    format.replace(QLatin1Char('m'), QLatin1Char('M'));
    return format;
}

QString FormatSettings::dateToString(const QDate &date) const
{
    return date.isValid() ? date.toString(qtDateFormat()) : QString();
}

QString FormatSettings::dateTimeToString(const QDateTime &dateTime) const
{
    if (!dateTime.isValid())
        return QString();
    QString text = dateToString(dateTime.date());
    if (dateTime.time() != QTime(0, 0))
        text += QLatin1Char(' ') + dateTime.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QDate FormatSettings::stringToDate(const QString &text) const
{
    // Field order comes from the format; each field may have fewer digits than the format shows.
    const QString lower = m_shortDateFormat.toLower();
    const int dayPos = lower.indexOf(QLatin1Char('d'));
    const int monthPos = lower.indexOf(QLatin1Char('m'));
    const int yearPos = lower.indexOf(QLatin1Char('y'));
    static const QRegularExpression parts(QStringLiteral("^\\s*(\\d{1,4})\\D(\\d{1,2})\\D(\\d{1,4})\\s*$"));
    const auto match = parts.match(text);
    if (!match.hasMatch())
        return QDate();
    QList<QPair<int, int>> order { { dayPos, 0 }, { monthPos, 1 }, { yearPos, 2 } };
    std::sort(order.begin(), order.end());
    int values[3] = { 0, 0, 0 };
    for (int i = 0; i < 3; ++i)
        values[order[i].second] = match.captured(i + 1).toInt();
    int year = values[2];
    if (match.captured(order.indexOf(QPair<int, int>(yearPos, 2)) + 1).size() <= 2)
        year += year < 50 ? 2000 : 1900;
    return QDate(year, values[1], values[0]);
}

QString FormatSettings::floatToString(double value) const
{
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e')))
        text = QString::number(value, 'f', 15).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    text.replace(QLatin1Char('.'), m_decimalSeparator);
    return text;
}

double FormatSettings::stringToFloat(const QString &text, bool *ok) const
{
    QString normal = text.trimmed();
    normal.replace(m_decimalSeparator, QLatin1Char('.'));
    return QLocale::c().toDouble(normal, ok);
}

} // namespace mc
