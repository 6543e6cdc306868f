#pragma once

#include <QString>

namespace mc {

// The embedded engine's failures that come from its surroundings (the disk, the file, another
// program's lock, memory) in the user's words. SQLite's own texts blame the wrong thing at times:
// "database disk image is malformed" also follows a read the disk failed, "unable to open database
// file" does not say that the folder is missing.
class SqliteErrorText {
public:
    // extendedCode is sqlite3_extended_errcode(), systemError sqlite3_system_errno() (0 when
    // unknown). A Portuguese sentence ending with the engine's text in parentheses, or empty for
    // failures of the statement itself (syntax, constraints, a function's own message), whose text
    // stays as the engine or the function wrote it.
    static QString describe(int extendedCode, int systemError, const QString &engineText);
};

} // namespace mc
