#include "NewDatabaseFile.h"

#include "Error.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace mc {

namespace {

void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
}

// Loading runs without journal and without syncs; the finished file reaches the disk before it
// replaces the target.
void syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw Error(QStringLiteral("Não foi possível gravar %1 no disco: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

void NewDatabaseFile::write(
    const QString &path, const QString &temporarySuffix, SqliteConnection::Threads threads, const Fill &fill)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString temporary = target + temporarySuffix;
    removeDatabaseFiles(temporary);
    try {
        SqliteConnection connection(temporary, threads);
        fill(connection.handle());
        connection.close();
        syncToDisk(temporary);
    } catch (...) {
        removeDatabaseFiles(temporary);
        throw;
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        removeDatabaseFiles(temporary);
        throw Error(QStringLiteral("Não foi possível gravar %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    for (const char *suffix : { "-wal", "-shm", "-journal" })
        QFile::remove(target + QLatin1String(suffix));
}

} // namespace mc
