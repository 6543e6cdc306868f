#pragma once

#include "DataType.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace mc {

// One field of a query's current row, read as the kind the caller asks for. A null value reads
// as 0, an empty text or an invalid date; isNull() tells it apart.
class FieldValue {
public:
    FieldValue(QString name, DataType type, QVariant value)
        : m_name(std::move(name))
        , m_type(type)
        , m_value(std::move(value))
    {
    }

    const QString &name() const { return m_name; }
    DataType dataType() const { return m_type; }
    bool isNull() const { return m_value.isNull(); }
    // The value as its field kind: dates as QDate, date-times as QDateTime, null as QVariant().
    QVariant value() const;

    double asFloat() const;
    qint64 asInteger() const;
    // Numbers with the library's decimal separator, dates in its short date format.
    QString asString() const;
    QDate asDate() const { return asDateTime().date(); }
    QDateTime asDateTime() const;
    QByteArray asBlob() const { return m_value.toByteArray(); }

    // Reads date and date-time texts as the embedded database stores them (ISO 8601).
    static QDateTime parseStoredDateTime(const QString &text);

private:
    QString m_name;
    DataType m_type;
    QVariant m_value;
};

} // namespace mc
