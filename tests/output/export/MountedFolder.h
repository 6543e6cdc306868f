#pragma once

#include <QString>

#include <memory>

// A folder turned into a faulty place for the test's lifetime: a read-only bind mount of itself,
// or a tiny file system that fills up. Needs the right to mount (root in a container that allows
// it); when that is missing, make() returns null and tells why, for a skip message.
class MountedFolder {
public:
    enum class Kind { ReadOnly, Tiny16k };

    static std::unique_ptr<MountedFolder> make(Kind kind, const QString &path, QString *whyNot);
    // A tmpfs of the given size: a disk that fills up at a chosen point.
    static std::unique_ptr<MountedFolder> tiny(int kilobytes, const QString &path, QString *whyNot);
    ~MountedFolder();
    MountedFolder(const MountedFolder &) = delete;
    MountedFolder &operator=(const MountedFolder &) = delete;

private:
    explicit MountedFolder(QString path)
        : m_path(std::move(path))
    {
    }
    QString m_path;
};
