/*
 * Serves rows held in memory by field name or index, with names looked up in upper case so that
 * case does not matter.
 */
#include "MemoryRowSource.h"

namespace mc {

MemoryRowSource::MemoryRowSource(const QStringList &fieldNames)
{
    for (int i = 0; i < fieldNames.size(); ++i)
        m_columns.insert(fieldNames.at(i).toUpper(), i);
}

void MemoryRowSource::addRow(QVariantList values)
{
    // Pads short rows with invalid values and cuts long ones to the column count.
    values.resize(m_columns.size());
    m_rows.append(std::move(values));
}

bool MemoryRowSource::hasField(const QString &fieldName) const
{
    return m_columns.contains(fieldName.toUpper());
}

QVariant MemoryRowSource::value(const QString &fieldName) const
{
    return value(fieldIndex(fieldName));
}

int MemoryRowSource::fieldIndex(const QString &fieldName) const
{
    // An unknown name gives -1, which value() turns into an invalid QVariant.
    return m_columns.value(fieldName.toUpper(), -1);
}

QVariant MemoryRowSource::value(int fieldIndex) const
{
    if (eof() || fieldIndex < 0)
        return {};
    return m_rows.at(m_current).at(fieldIndex);
}

} // namespace mc
