/*
 * Keeps one process-wide list of database paths and tests output names against it, first by device
 * and inode, then by resolved name. overlap() compares a single pair and touches no shared state;
 * overlapWithAny() runs it over the list under the same mutex that add() takes.
 */
#include "OpenDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>

namespace mc {

namespace {

QMutex mutex;
QStringList opened;

// The path a name stands for with every link resolved, also for a file that does not exist yet.
QString resolvedName(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A file still to be created has no canonical path, so its folder is resolved and the name
    // appended. When the folder is missing too, the absolute path is returned unresolved.
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

} // namespace

void OpenDatabases::add(const QString &path)
{
    const QMutexLocker lock(&mutex);
    if (!opened.contains(path))
        opened.append(path);
}

OpenDatabases::Overlap OpenDatabases::overlap(const QString &file, const QString &database)
{
    struct stat fileStatus { };
    struct stat databaseStatus { };
    if (::stat(QFile::encodeName(file).constData(), &fileStatus) == 0
        && ::stat(QFile::encodeName(database).constData(), &databaseStatus) == 0
        && fileStatus.st_dev == databaseStatus.st_dev && fileStatus.st_ino == databaseStatus.st_ino)
        return Overlap::SameFile;
    const QString name = resolvedName(file);
    const QString databaseName = resolvedName(database);
    if (name == databaseName)
        return Overlap::SameFile;
    // With a database at /data/a.db, the name /data/a.db-wal gives SideFile even before that file
    // exists.
    for (const char *suffix : { "-journal", "-wal", "-shm" }) {
        if (name == databaseName + QLatin1String(suffix))
            return Overlap::SideFile;
    }
    return Overlap::None;
}

OpenDatabases::Overlap OpenDatabases::overlapWithAny(const QString &file, QString *database)
{
    const QMutexLocker lock(&mutex);
    for (const QString &path : std::as_const(opened)) {
        const Overlap found = overlap(file, path);
        if (found != Overlap::None) {
            *database = path;
            return found;
        }
    }
    return Overlap::None;
}

} // namespace mc
