#pragma once

#include "OutputTemporary.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace mc {

// An output file that appears whole or not at all. Everything is written to a temporary file
// beside the target (OutputTemporary); commit() checks that every write went through, flushes,
// syncs and closes it, then renames it over the target. Any failure, or a device dropped without
// commit(), removes the temporary and leaves an existing target byte for byte as it was. A target
// that is a character device or a FIFO (/dev/null, /dev/stdout, a named pipe) is not replaced: the
// whole file is made in the temporary folder and then written into it.
//
// Writes are buffered; the first write that the system refuses or cuts short is recorded, and
// every later write fails at once, so a writer that ignores return values (the PDF engine) still
// cannot get a cut file committed. Failures raise mc::Error with a Portuguese message naming the
// file and the cause.
class AtomicFile : public QIODevice {
public:
    explicit AtomicFile(QString fileName);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    const QString &fileName() const { return m_fileName; }
    // The file being written until commit(), for writers that open a path themselves.
    const QString &temporaryFileName() const { return m_temporary.path(); }

    // Refuses a target that cannot be replaced (no name, a missing folder, a folder of that name,
    // an existing file the user may not write), then creates the temporary and opens the device
    // for writing.
    void begin();
    // Puts the written file in place of the target.
    void commit();
    // Drops what was written; the target stays as it was.
    void discard();

    bool hasFailed() const { return !m_failure.isEmpty(); }

    // Raises mc::Error when fileName could not be replaced by an output file: a name longer than
    // the system takes, a database this process has open or one of its side files (OpenDatabases),
    // a folder, a block device or a socket. An existing file must be writable by the user; root,
    // whom the system lets write anything, is held to the file's mode instead.
    static void checkTarget(const QString &fileName);
    // The refusal of fileName as a database this process has open or one of its side files
    // (OpenDatabases); empty when it is neither.
    static QString databaseOverlap(const QString &fileName);
    // Whether fileName is a character device or a FIFO, which is written in place.
    static bool isWrittenInPlace(const QString &fileName);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;
    // Hands bytes to the system: returns how many it took, or -1 with errno set. A seam for
    // tests that inject faults.
    virtual qint64 systemWrite(int descriptor, const char *data, qint64 size);

private:
    bool flushBuffer();
    void fail(const QString &cause);
    [[noreturn]] void raise(const QString &cause);

    QString m_fileName;
    QString m_targetPath;
    OutputTemporary m_temporary;
    bool m_inPlace = false;
    QByteArray m_buffer;
    QString m_failure;
};

} // namespace mc
