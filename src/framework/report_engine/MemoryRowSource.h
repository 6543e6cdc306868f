#pragma once

#include "ReportRowSource.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace mc {

// Rows held in memory: a fixed set of field names and one list of values per row, in field
// order. Field names are matched without regard to case.
class MemoryRowSource : public ReportRowSource {
public:
    explicit MemoryRowSource(const QStringList &fieldNames);

    // A row of values in field order; missing trailing values are null.
    void addRow(QVariantList values);
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    void first() override { m_current = 0; }
    void next() override { ++m_current; }
    bool eof() const override { return m_current >= m_rows.size(); }
    bool hasField(const QString &fieldName) const override;
    QVariant value(const QString &fieldName) const override;
    int fieldIndex(const QString &fieldName) const override;
    QVariant value(int fieldIndex) const override;

private:
    QHash<QString, int> m_columns;
    QList<QVariantList> m_rows;
    qsizetype m_current = 0;
};

} // namespace mc
