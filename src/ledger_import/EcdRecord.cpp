/*
 * Splits a line at its pipes into views of the caller's buffer, copying no text.
 */
#include "EcdRecord.h"

#include <cstring>

namespace mc {

bool EcdRecord::parse(QByteArrayView line, qint64 lineNumber)
{
    m_line = lineNumber;
    m_fields.clear();
    if (line.size() < 2 || line.front() != '|' || line.back() != '|')
        return false;
    const char *position = line.data() + 1;
    const char *const end = line.data() + line.size();
    while (position < end) {
        // The line ends in a pipe, so memchr finds one whenever position is before end.
        const auto *pipe = static_cast<const char *>(std::memchr(position, '|', size_t(end - position)));
        m_fields.emplace_back(position, pipe - position);
        position = pipe + 1;
    }
    return true;
}

} // namespace mc
