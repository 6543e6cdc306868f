#include "NewDatabaseFile.h"

#include "AtomicFile.h"
#include "Error.h"
#include "OutputTemporary.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace mc {

namespace {

Error writeError(const QString &path, int error)
{
    return Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, systemErrorText(error)));
}

void removeSideFiles(const QString &path)
{
    for (const char *suffix : { "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

bool NewDatabaseFile::write(
    const QString &path, Placement placement, SqliteConnection::Threads threads, const Fill &fill)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const bool inPlace = AtomicFile::isWrittenInPlace(target);
    OutputTemporary temporary;
    if (const int error = temporary.create(inPlace ? QDir::tempPath() : QFileInfo(target).absolutePath()))
        throw writeError(path, error);
    {
        // Loading runs without journal and without syncs; the finished file reaches the disk
        // before it takes the target's name.
        SqliteConnection connection(temporary.path(), threads);
        fill(connection.handle());
        connection.close();
    }
    if (inPlace) {
        if (const int error = temporary.copyInto(target))
            throw writeError(path, error);
        return true;
    }
    if (::fsync(temporary.descriptor()) != 0)
        throw writeError(path, errno);
    if (const int error = temporary.takeModeOf(target))
        throw writeError(path, error);
    if (placement == Placement::Replace) {
        if (const int error = temporary.replace(target))
            throw writeError(path, error);
        removeSideFiles(target);
        return true;
    }
    // Side files left without their database would be replayed into the new one. Removed before
    // the claim: once the new file has its name, another writer may be using its journal.
    if (!QFileInfo::exists(target))
        removeSideFiles(target);
    const int error = temporary.claim(target);
    if (error == EEXIST)
        return false;
    if (error != 0)
        throw writeError(path, error);
    return true;
}

} // namespace mc
