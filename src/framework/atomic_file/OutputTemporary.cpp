/*
 * Creates a randomly named, locked file, then renames it, copies it out or deletes it. create()
 * sets the path and the descriptor together, and takeModeOf(), replace(), claim() and copyInto()
 * work on that pair, so they come after it. A non-empty m_path means there is a name to unlink,
 * while m_descriptor carries the lock; remove() ends both.
 */
#include "OutputTemporary.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mc {

namespace {

constexpr int kRandomLetters = 8;
constexpr const char *kSideFiles[] = { "-journal", "-wal", "-shm" };

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString randomName()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = QStringLiteral(".mc-");
    // sizeof letters counts the terminating NUL: 62 characters make 63, so the bound is 62 and the
    // index runs from 0 to 61.
    for (int i = 0; i < kRandomLetters; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return name;
}

// Whether path still names the file open on descriptor: a temporary removed and created again
// under the same name between an open and a lock is another file.
bool namesOpenFile(const QByteArray &path, int descriptor)
{
    struct stat named { };
    struct stat open { };
    return ::lstat(path.constData(), &named) == 0 && ::fstat(descriptor, &open) == 0
        && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void removeWithSideFiles(const QByteArray &path)
{
    for (const char *suffix : kSideFiles)
        ::unlink((path + suffix).constData());
    ::unlink(path.constData());
}

mode_t newFileMode()
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 turns 0666
    // into 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes a rename durable; the file is complete either way.
void syncFolderOf(const QString &path)
{
    const int folder
        = ::open(encoded(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Returns 0 once all bytes are out, or an errno value. A short write is not an error: the loop
// goes on with the rest.
int writeAll(int descriptor, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes 0 bytes sets no errno, so ENOSPC is returned for it; retrying could
        // loop without end.
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

} // namespace

OutputTemporary::~OutputTemporary()
{
    remove();
}

bool OutputTemporary::isTemporaryName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.mc-[A-Za-z0-9]{%1}$").arg(kRandomLetters));
    return pattern.match(name).hasMatch();
}

void OutputTemporary::removeStale(const QString &folder)
{
    DIR *listing = ::opendir(encoded(folder).constData());
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing)) {
        if (!isTemporaryName(QFile::decodeName(entry->d_name)))
            continue;
        const QByteArray path = encoded(folder) + '/' + entry->d_name;
        // O_NOFOLLOW refuses a symbolic link of this name, and O_NONBLOCK keeps the open from
        // waiting on a FIFO; the S_ISREG test below then passes over whatever is not a regular
        // file.
        const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (descriptor < 0)
            continue;
        struct stat status { };
        // Only a lock taken on the file the name still stands for proves its writer is gone.
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)
            && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && namesOpenFile(path, descriptor))
            removeWithSideFiles(path);
        ::close(descriptor);
    }
    ::closedir(listing);
}

int OutputTemporary::create(const QString &folder)
{
    // An earlier temporary must go first, since its path and descriptor are overwritten below and
    // could no longer be removed or closed.
    remove();
    removeStale(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + QLatin1Char('/') + randomName();
        const QByteArray name = encoded(path);
        // O_EXCL makes a taken name fail with EEXIST, which leads to another random name. Mode
        // 0600 keeps the unfinished file to its owner until takeModeOf() changes it.
        const int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        // Another run's cleaning may have locked the new file first; it removes it, so this one
        // takes another name.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EWOULDBLOCK)
                continue;
            ::unlink(name.constData());
            return error;
        }
        // A cleaning run may have locked, unlinked and closed the file between the open and the
        // lock. The lock then succeeds on a file without a name, which could not be renamed later.
        if (!namesOpenFile(name, descriptor)) {
            ::close(descriptor);
            continue;
        }
        m_path = path;
        m_descriptor = descriptor;
        return 0;
    }
    return EEXIST;
}

int OutputTemporary::takeModeOf(const QString &target)
{
    struct stat old { };
    const mode_t mode
        = ::stat(encoded(target).constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    // fchmod() ignores the umask, which is why newFileMode() has already taken it off.
    return ::fchmod(m_descriptor, mode) == 0 ? 0 : errno;
}

void OutputTemporary::placed()
{
    // With the path cleared first, remove() unlinks nothing and only closes the descriptor, which
    // releases the lock.
    m_path.clear();
    remove();
}

int OutputTemporary::replace(const QString &target)
{
    if (std::rename(encoded(m_path).constData(), encoded(target).constData()) != 0)
        return errno;
    syncFolderOf(target);
    placed();
    return 0;
}

int OutputTemporary::claim(const QString &target)
{
    const QByteArray from = encoded(m_path);
    const QByteArray to = encoded(target);
    // The flag makes the check for an existing target and the rename one step. Only EINVAL and
    // ENOSYS lead to the hard link; other errors, EEXIST among them, go back to the caller.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        // A file system without the flag: a hard link is refused too when the name is taken.
        if (::link(from.constData(), to.constData()) != 0)
            return errno;
        ::unlink(from.constData());
    }
    syncFolderOf(target);
    placed();
    return 0;
}

int OutputTemporary::copyInto(const QString &target)
{
    const int output = ::open(encoded(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (output < 0)
        return errno;
    char buffer[64 * 1024];
    off_t offset = 0;
    int error = 0;
    while (error == 0) {
        // Reading at an explicit offset starts at byte 0 wherever earlier writes left the file
        // position.
        const ssize_t read = ::pread(m_descriptor, buffer, sizeof buffer, offset);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            error = read < 0 ? errno : 0;
            break;
        }
        error = writeAll(output, buffer, read);
        offset += read;
    }
    // A failed close counts as a failed copy, but does not hide an earlier error.
    if (::close(output) != 0 && error == 0)
        error = errno;
    if (error == 0)
        remove();
    return error;
}

void OutputTemporary::remove()
{
    // The names are unlinked while the lock is still held, so removeStale() in another process
    // cannot claim the file in between. Calling this again does nothing, as both members are
    // reset.
    if (!m_path.isEmpty())
        removeWithSideFiles(encoded(m_path));
    m_path.clear();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

} // namespace mc
