#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace mc::test {

// A hand-written ECD book from tests/ledger_import/books, as lines to change before writing it
// out in the encoding and line ends a case needs.
class SampleBook {
public:
    enum class Encoding { Utf8, Latin1 };

    static SampleBook load(const QString &name);

    // Lines are numbered from 1, as in the importer's messages.
    SampleBook &replaceLine(int number, const QByteArray &text);
    SampleBook &insertAfter(int number, const QByteArray &text);
    // Many lines in one step; one insertion per line would move the rest of the book each time.
    SampleBook &insertAfter(int number, const QList<QByteArray> &lines);
    SampleBook &removeLine(int number);
    QByteArray line(int number) const { return m_lines.at(number - 1); }
    int lineCount() const { return int(m_lines.size()); }

    QByteArray bytes(Encoding encoding = Encoding::Utf8, const QByteArray &lineEnd = "\r\n") const;
    void write(
        const QString &path, Encoding encoding = Encoding::Utf8, const QByteArray &lineEnd = "\r\n") const;

private:
    QList<QByteArray> m_lines; // UTF-8
};

// SHA-256 of a file's bytes; empty when it does not exist.
QByteArray fileChecksum(const QString &path);

} // namespace mc::test
