#pragma once

#include <QString>

namespace mc {

// The temporary file every output of ours is made in before it takes its final name: ".mc-" and
// eight random letters or digits, in the target's folder (so a name of the longest length the
// system takes still fits), held under an advisory lock (flock) for as long as the object lives.
//
// A process killed while writing leaves its temporary behind, unlocked. Creating a temporary
// first removes, in the same folder, every temporary whose lock it can take, with the side files
// SQLite keeps beside it: a live writer holds its lock, so its temporary is never touched.
//
// Failures return an errno value (0 on success) and leave the temporary in place; the destructor
// removes a temporary that never took its final name. SQLite's locks (fcntl) are released when
// any descriptor of the file is closed, so keep the object alive until SQLite has closed it.
class OutputTemporary {
public:
    OutputTemporary() = default;
    ~OutputTemporary();
    OutputTemporary(const OutputTemporary &) = delete;
    OutputTemporary &operator=(const OutputTemporary &) = delete;

    // Creates, opens for reading and writing and locks a new temporary in folder.
    int create(const QString &folder);
    bool isCreated() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    const QString &path() const { return m_path; }

    // Sets the permissions the finished file takes: those of the file at target when there is one,
    // otherwise the usual ones for a new file (0666 less the umask).
    int takeModeOf(const QString &target);
    // Renames the temporary over target, replacing what is there.
    int replace(const QString &target);
    // Renames the temporary to target only while no file has that name; EEXIST when one appeared.
    int claim(const QString &target);
    // Writes the temporary's bytes into target, a device or FIFO that is written in place, then
    // removes the temporary.
    int copyInto(const QString &target);
    // Removes the temporary (when it has not taken its final name) and releases the lock.
    void remove();

    // Removes the temporaries of dead writers from folder.
    static void removeStale(const QString &folder);
    // Whether name has the form of one of these temporaries.
    static bool isTemporaryName(const QString &name);

private:
    // The file has its final name: nothing to remove any more.
    void placed();

    QString m_path;
    int m_descriptor = -1;
};

} // namespace mc
