/*
 * Passes writes on to the real file while counting them against a byte limit.
 */
#include "FailingFile.h"

#include <algorithm>
#include <cerrno>

qint64 FailingFile::systemWrite(int descriptor, const char *data, qint64 size)
{
    // With room for 10 bytes, two writes of 8 take 8 and then 2, and the third fails.
    const qint64 room = m_room - m_taken;
    if (room <= 0) {
        errno = ENOSPC;
        return -1;
    }
    const qint64 written = mc::AtomicFile::systemWrite(descriptor, data, std::min(size, room));
    if (written > 0)
        m_taken += written;
    return written;
}
