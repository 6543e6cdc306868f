#include "MemoryRowSource.h"

namespace mc {

MemoryRowSource::MemoryRowSource(const QStringList &fieldNames)
{
    for (int i = 0; i < fieldNames.size(); ++i)
        m_columns.insert(fieldNames.at(i).toUpper(), i);
}

void MemoryRowSource::addRow(QVariantList values)
{
    values.resize(m_columns.size());
    m_rows.append(std::move(values));
}

bool MemoryRowSource::hasField(const QString &fieldName) const
{
    return m_columns.contains(fieldName.toUpper());
}

QVariant MemoryRowSource::value(const QString &fieldName) const
{
    if (eof())
        return {};
    const auto column = m_columns.constFind(fieldName.toUpper());
    if (column == m_columns.cend())
        return {};
    return m_rows.at(m_current).at(*column);
}

} // namespace mc
