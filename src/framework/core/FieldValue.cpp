#include "FieldValue.h"

#include "FormatSettings.h"

namespace mc {

QDateTime FieldValue::parseStoredDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() == 10)
        return QDateTime(QDate::fromString(trimmed, Qt::ISODate), QTime(0, 0));
    QDateTime result = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!result.isValid())
        result = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return result;
}

QDateTime FieldValue::asDateTime() const
{
    if (m_value.isNull())
        return QDateTime();
    switch (m_value.typeId()) {
    case QMetaType::QDateTime:
        return m_value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(m_value.toDate(), QTime(0, 0));
    case QMetaType::QString:
        return parseStoredDateTime(m_value.toString());
    default:
        return QDateTime();
    }
}

QVariant FieldValue::value() const
{
    if (m_value.isNull())
        return QVariant();
    switch (m_type) {
    case DataType::Date:
        return asDate();
    case DataType::DateTime:
        return asDateTime();
    default:
        return m_value;
    }
}

double FieldValue::asFloat() const
{
    if (m_value.isNull())
        return 0.0;
    if (m_value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double value = FormatSettings::instance().stringToFloat(m_value.toString(), &ok);
        return ok ? value : 0.0;
    }
    return m_value.toDouble();
}

qint64 FieldValue::asInteger() const
{
    if (m_value.isNull())
        return 0;
    if (m_value.typeId() == QMetaType::Double)
        return qRound64(m_value.toDouble());
    if (m_value.typeId() == QMetaType::QString) {
        // Whole numbers are read as such: through a double, identifiers above 2^53 would change.
        bool whole = false;
        const qint64 value = m_value.toString().trimmed().toLongLong(&whole);
        return whole ? value : qRound64(asFloat());
    }
    return m_value.toLongLong();
}

QString FieldValue::asString() const
{
    if (m_value.isNull())
        return QString();
    const FormatSettings &format = FormatSettings::instance();
    switch (m_type) {
    case DataType::Date:
        return format.dateToString(asDate());
    case DataType::DateTime:
        return format.dateTimeToString(asDateTime());
    case DataType::Float:
        return m_value.typeId() == QMetaType::QString ? m_value.toString()
                                                      : format.floatToString(m_value.toDouble());
    default:
        if (m_value.typeId() == QMetaType::Double)
            return format.floatToString(m_value.toDouble());
        return m_value.toString();
    }
}

} // namespace mc
