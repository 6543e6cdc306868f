#pragma once

#include <QSqlDatabase>
#include <QString>

namespace mc {

// Opens an existing embedded database file under a Qt connection name, installed and ready.
// Before SQLite touches the file it must exist, be a regular file, hold something and start with
// SQLite's header; then the database must hold this system's tables. Anything else is refused
// with a Portuguese Error naming the file, the file is left byte for byte as it was and the
// connection name is free again.
class EmbeddedDatabaseFile {
public:
    enum class Access {
        // Report runs: the file is never written, not even its header or journal mode, so a file
        // on read-only media works. Session objects live in the connection's TEMP database.
        ReadOnly,
        // Writers of an existing database, such as an import into it.
        ReadWrite,
    };

    static QSqlDatabase open(const QString &connectionName, const QString &path, Access access);
};

} // namespace mc
