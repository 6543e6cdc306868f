#pragma once

#include <QString>
#include <QVariant>

namespace mc {

// Rows for a report, one at a time (a data pipeline). The engine calls first() once per run and
// then next() until eof(). value() of a null field is a null QVariant. Failures while fetching
// are thrown by the source, never turned into an early end.
class ReportRowSource {
public:
    virtual ~ReportRowSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual bool hasField(const QString &fieldName) const = 0;
    virtual QVariant value(const QString &fieldName) const = 0;
    // The position of a field for value(int), -1 when there is none; it holds for the whole run.
    // Long reports read every value by position, skipping a name lookup per value.
    virtual int fieldIndex(const QString &fieldName) const = 0;
    virtual QVariant value(int fieldIndex) const = 0;
};

} // namespace mc
