#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <optional>

namespace mc {

// A date, optionally with a time of day, as the embedded database passes it around: text in ISO
// form 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS'. Parsing also accepts the forms that reach the
// database from other places: Qt's bound date-times ('YYYY-MM-DDTHH:MM:SS.zzz', with an optional
// zone suffix, which is ignored) and the session's day-first form 'd/m/yyyy [HH:MM[:SS]]'.
class DateValue {
public:
    DateValue() = default;
    DateValue(QDate date, std::optional<int> secondsOfDay = std::nullopt)
        : m_date(date)
        , m_seconds(secondsOfDay)
    {
    }

    static std::optional<DateValue> parse(QByteArrayView text);
    // Day-first form only: 'dd/mm/yyyy' or 'd/m/yyyy', optionally followed by a time.
    static std::optional<DateValue> parseDayFirst(QByteArrayView text);
    // The date part as the integer yyyymmdd (ordered like the dates), or -1 when the text holds
    // no valid date. Fast for the ISO form, which the balance function receives on every call.
    static int dayKey(QByteArrayView text);

    QDate date() const { return m_date; }
    bool hasTime() const { return m_seconds.has_value(); }
    // Seconds since midnight; 0 for a value without a time.
    int secondsOfDay() const { return m_seconds.value_or(0); }

    // 'YYYY-MM-DD', followed by ' HH:MM:SS' when the value carries a time.
    QString toText() const;

    // Oracle's ADD_MONTHS: the same day n months later; when the day is the last of its month,
    // or the target month is shorter, the last day of the target month. The time is kept.
    DateValue addMonths(int months) const;
    // Oracle's LAST_DAY: the last day of the month, time kept.
    DateValue lastDay() const;
    // Oracle's TRUNC(date): the date at midnight, without a time.
    DateValue truncated() const { return DateValue(m_date); }

private:
    QDate m_date;
    std::optional<int> m_seconds;
};

} // namespace mc
