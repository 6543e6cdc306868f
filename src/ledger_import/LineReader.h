#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace mc {

// Reads a text file line by line through a fixed buffer, so memory stays the same whatever the
// file's size. A line ends at LF; a CR before it is dropped, so CRLF and LF files read alike.
// The last line needs no line end. Read failures raise Error naming the file.
class LineReader {
public:
    explicit LineReader(const QString &path);

    // Advances to the next line; false at the end of the file.
    bool next();
    // The current line without its line end; valid until the next call to next().
    QByteArrayView line() const { return m_line; }
    // 1 for the first line.
    qint64 lineNumber() const { return m_lineNumber; }
    // Bytes consumed up to the end of the current line, and the file's size, for progress.
    qint64 position() const { return m_consumed; }
    qint64 size() const { return m_size; }

private:
    bool fill();

    QString m_path;
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    bool m_atEnd = false;
    QByteArrayView m_line;
    qint64 m_lineNumber = 0;
    qint64 m_consumed = 0;
    qint64 m_size = 0;
};

} // namespace mc
