#pragma once

#include "SqliteConnection.h"

#include <QString>
#include <functional>

struct sqlite3;

namespace mc {

// Writes a new embedded database file in one go: it is loaded under a temporary name beside the
// target (OutputTemporary, locked while it is written), put on disk, and only then given the
// target's name, so the target never holds a partly written database. On any failure the temporary
// is removed and the target is left as it was. Stale journal files of an older database at the
// target are removed, since they would be replayed into the new file. A target that is a device
// or a FIFO is written in place from a file made in the temporary folder.
class NewDatabaseFile {
public:
    using Fill = std::function<void(sqlite3 *)>;

    enum class Placement {
        // The new file replaces whatever the target holds.
        Replace,
        // The new file takes the target's name only while no file has it; a file that appeared
        // meanwhile (another writer's) is kept and write() returns false.
        KeepExisting,
    };

    static bool write(
        const QString &path, Placement placement, SqliteConnection::Threads threads, const Fill &fill);
};

} // namespace mc
