#pragma once

#include "SqliteConnection.h"

#include <QString>
#include <functional>

struct sqlite3;

namespace mc {

// Writes a new embedded database file in one go: it is loaded under a temporary name beside the
// target (path + temporarySuffix), put on disk, and only then renamed over the target, so the
// target never holds a partly written database. On any failure the temporary is removed and the
// target is left as it was. Stale journal files of an older database at the target are removed,
// since they would be replayed into the new file.
class NewDatabaseFile {
public:
    using Fill = std::function<void(sqlite3 *)>;

    static void write(const QString &path, const QString &temporarySuffix, SqliteConnection::Threads threads,
        const Fill &fill);
};

} // namespace mc
