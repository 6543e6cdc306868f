#pragma once

#include "Error.h"

#include <QByteArray>

namespace mc {

// A ledger file that fails a check: the line number (1 for the first line), the record type and
// the problem, in one Portuguese message. The importer's callers tell it from I/O and database
// errors, which are not the file's fault.
class LedgerFileError : public Error {
public:
    LedgerFileError(qint64 line, const QByteArray &record, const QString &problem)
        : Error(compose(line, record, problem))
        , m_line(line)
    {
    }
    qint64 line() const { return m_line; }

private:
    static QString compose(qint64 line, const QByteArray &record, const QString &problem)
    {
        if (line <= 0)
            return problem;
        if (record.isEmpty())
            return QStringLiteral("Linha %1: %2").arg(line).arg(problem);
        return QStringLiteral("Linha %1, registro %2: %3")
            .arg(line)
            .arg(QString::fromLatin1(record), problem);
    }

    qint64 m_line;
};

} // namespace mc
