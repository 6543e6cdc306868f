#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace mc {

// The library's own format settings, separate from the host's: the short date format and the
// separators every conversion between numbers or dates and text uses. Separators follow the
// system locale, Brazilian Portuguese when that locale is C or POSIX.
class FormatSettings {
public:
    static FormatSettings &instance();

    // Date format in the day/month/year notation of the host ("dd/mm/yyyy").
    void setShortDateFormat(const QString &format);
    const QString &shortDateFormat() const { return m_shortDateFormat; }
    QChar decimalSeparator() const { return m_decimalSeparator; }
    QChar thousandSeparator() const { return m_thousandSeparator; }
    void setSeparators(QChar decimal, QChar thousand);
    // Back to the separators of the system locale.
    void resetSeparators();

    QString dateToString(const QDate &date) const;
    // The date, followed by the time when it is not midnight.
    QString dateTimeToString(const QDateTime &dateTime) const;
    // Reads a date written in the short date format; day and month may have one digit.
    QDate stringToDate(const QString &text) const;
    // Shortest text that reads back as the same number, with the decimal separator.
    QString floatToString(double value) const;
    // Reads a number written with the decimal separator (a point is accepted too); sets ok.
    double stringToFloat(const QString &text, bool *ok) const;

private:
    FormatSettings();
    QString qtDateFormat() const;

    QString m_shortDateFormat;
    QChar m_decimalSeparator;
    QChar m_thousandSeparator;
};

} // namespace mc
