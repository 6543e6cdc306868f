/*
 * Hands out a file's lines as views into one buffer, without copying them. next() searches the
 * unread bytes between m_begin and m_end for a line feed and, finding none, has fill() bring more
 * from the file before it searches again. Once the file is exhausted, the bytes that remain form
 * the last line.
 */
#include "LineReader.h"

#include "Error.h"

#include <cstring>

namespace mc {

namespace {

constexpr qsizetype chunkSize = 1 << 20;

} // namespace

LineReader::LineReader(const QString &path)
    : m_path(path)
    , m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, m_file.errorString()));
    m_size = m_file.size();
    m_buffer.resize(chunkSize);
}

// Moves the unread rest to the front and reads more after it; the buffer grows only for a line
// longer than itself.
bool LineReader::fill()
{
    if (m_atEnd)
        return false;
    const qsizetype rest = m_end - m_begin;
    if (rest > 0 && m_begin > 0)
        std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, size_t(rest));
    m_begin = 0;
    m_end = rest;
    // The rest still fills the buffer, so the current line does not fit in it. Without the
    // doubling, read() would be asked for zero bytes and its 0 would pass for the end of the file.
    if (m_end == m_buffer.size())
        m_buffer.resize(m_buffer.size() * 2);
    const qint64 read = m_file.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (read < 0)
        throw Error(QStringLiteral("Erro de leitura em \"%1\": %2").arg(m_path, m_file.errorString()));
    if (read == 0) {
        m_atEnd = true;
        return false;
    }
    m_end += read;
    return true;
}

bool LineReader::next()
{
    for (;;) {
        const char *start = m_buffer.constData() + m_begin;
        const auto *newline = static_cast<const char *>(std::memchr(start, '\n', size_t(m_end - m_begin)));
        if (newline || (m_atEnd && m_end > m_begin)) {
            const qsizetype length = newline ? newline - start : m_end - m_begin;
            const qsizetype consumed = newline ? length + 1 : length;
            qsizetype content = length;
            if (content > 0 && start[content - 1] == '\r')
                --content;
            m_line = QByteArrayView(start, content);
            m_begin += consumed;
            m_consumed += consumed;
            ++m_lineNumber;
            return true;
        }
        // When bytes are left at the end, the loop goes round once more and m_atEnd lets them
        // through.
        if (!fill() && m_end == m_begin)
            return false;
    }
}

} // namespace mc
