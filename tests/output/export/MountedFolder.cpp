/*
 * Mounts something over a folder and returns an object whose destructor lifts the mount again.
 * When a mount fails, the caller gets null and a reason built from errno.
 */
#include "MountedFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

std::unique_ptr<MountedFolder> MountedFolder::make(Kind kind, const QString &path, QString *whyNot)
{
    const QByteArray target = QFile::encodeName(path);
    const auto failed = [&](const char *step) {
        *whyNot = QStringLiteral("cannot %1 %2: %3")
                      .arg(QString::fromLatin1(step), path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    };
    if (kind == Kind::Tiny16k)
        return tiny(16, path, whyNot);
    if (::mount(target.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
        return failed("bind-mount");
    // Owned before the remount, so that a failure there still undoes the bind mount.
    std::unique_ptr<MountedFolder> mounted(new MountedFolder(path));
    // Linux ignores the read-only flag on the first bind call, hence this second step.
    if (::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return failed("remount read-only");
    return mounted;
}

// Detaching works even while a file inside is still open.
MountedFolder::~MountedFolder()
{
    ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

std::unique_ptr<MountedFolder> MountedFolder::tiny(int kilobytes, const QString &path, QString *whyNot)
{
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
    if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) != 0) {
        *whyNot = QStringLiteral("cannot mount a %1 KiB tmpfs on %2: %3")
                      .arg(kilobytes)
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    return std::unique_ptr<MountedFolder>(new MountedFolder(path));
}
