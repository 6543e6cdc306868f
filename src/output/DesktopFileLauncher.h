#pragma once

#include "FileLauncher.h"

namespace mc {

// The desktop's own ways to open a file: QDesktopServices for the default application, and the
// office suite's "soffice --calc <file>", found on the search path and started detached with an
// argument list, never through a shell.
class DesktopFileLauncher : public FileLauncher {
public:
    bool openWithDefaultApplication(const QString &fileName) override;
    bool openInSpreadsheetProgram(const QString &fileName) override;
};

} // namespace mc
