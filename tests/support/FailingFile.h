#pragma once

#include "AtomicFile.h"

// An output file on a disk that fills up after a given number of bytes: the write that crosses
// the limit is cut short, as the system cuts it, and every later one fails with ENOSPC.
class FailingFile : public mc::AtomicFile {
public:
    FailingFile(const QString &fileName, qint64 roomInBytes)
        : mc::AtomicFile(fileName)
        , m_room(roomInBytes)
    {
    }

    qint64 bytesTaken() const { return m_taken; }

protected:
    qint64 systemWrite(int descriptor, const char *data, qint64 size) override;

private:
    qint64 m_room;
    qint64 m_taken = 0;
};
