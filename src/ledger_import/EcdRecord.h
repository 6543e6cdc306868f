#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace mc {

// One line of an ECD file split at its pipes: "|I250|1.1|...|" has the fields "I250", "1.1", ...
// field(0) is the record type. The fields are views into the reader's line, valid until the next
// line is read.
class EcdRecord {
public:
    // Splits a line; false when it does not start and end with a pipe. Reuses its storage.
    bool parse(QByteArrayView line, qint64 lineNumber);

    qint64 line() const { return m_line; }
    QByteArrayView type() const { return m_fields.empty() ? QByteArrayView() : m_fields.front(); }
    QByteArray typeName() const { return type().toByteArray(); }
    int fieldCount() const { return int(m_fields.size()); }
    // The n-th field (0 is the record type); empty beyond the last one.
    QByteArrayView field(int n) const
    {
        return n < fieldCount() ? m_fields[std::size_t(n)] : QByteArrayView();
    }

private:
    qint64 m_line = 0;
    std::vector<QByteArrayView> m_fields;
};

} // namespace mc
