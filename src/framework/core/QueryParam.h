#pragma once

#include "DataType.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace mc {

// One named parameter of a query: its name as written in the text, the kind it is bound as and
// its value. A cleared parameter keeps its kind and is bound as null.
class QueryParam {
public:
    explicit QueryParam(QString name = {})
        : m_name(std::move(name))
    {
    }

    const QString &name() const { return m_name; }
    DataType dataType() const { return m_type; }
    const QVariant &value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }

    void setAsFloat(double value) { set(DataType::Float, value); }
    void setAsInteger(qint64 value) { set(DataType::Integer, value); }
    void setAsString(const QString &value) { set(DataType::String, value); }
    void setAsDate(const QDate &value) { set(DataType::Date, value); }
    void setAsDateTime(const QDateTime &value) { set(DataType::DateTime, value); }
    void setAsBlob(const QByteArray &value) { set(DataType::Blob, value); }
    void setDataType(DataType type) { m_type = type; }
    void clear() { m_value = QVariant(); }
    // Takes the kind and value of another parameter, keeping this one's name.
    void assignFrom(const QueryParam &other)
    {
        m_type = other.m_type;
        m_value = other.m_value;
    }

private:
    void set(DataType type, QVariant value)
    {
        m_type = type;
        m_value = std::move(value);
    }

    QString m_name;
    DataType m_type = DataType::Unknown;
    QVariant m_value;
};

} // namespace mc
