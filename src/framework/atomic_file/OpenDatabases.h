#pragma once

#include <QString>

namespace mc {

// The database files this process has opened, which no output of it may write over. A file
// overlaps a database when it is that database after links are resolved (same device and inode),
// or when, by the name of its resolved path, it is one of the side files SQLite keeps beside the
// database ("-journal", "-wal", "-shm"), which usually do not exist yet.
class OpenDatabases {
public:
    enum class Overlap { None, SameFile, SideFile };

    static void add(const QString &path);
    static Overlap overlap(const QString &file, const QString &database);
    // The first opened database that file overlaps, in *database; None when there is none.
    static Overlap overlapWithAny(const QString &file, QString *database);
};

} // namespace mc
