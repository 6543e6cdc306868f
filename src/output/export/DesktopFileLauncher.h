#pragma once

#include "FileLauncher.h"

#include <QStringList>

namespace mc {

// The desktop's own ways to open a file: "xdg-open <file>" for the default application, and the
// office suite's "soffice --calc <file>". Each program is found on the search path and started
// with an argument list, never through a shell, and judged by how it ends: a non-zero exit status
// or a crash within the wait is a failure; still running after the wait counts as launched (some
// desktops run the chosen program in the foreground), and it is then left running.
class DesktopFileLauncher : public FileLauncher {
public:
    explicit DesktopFileLauncher(int waitMs = 5000)
        : m_waitMs(waitMs)
    {
    }

    bool openWithDefaultApplication(const QString &fileName) override;
    bool openInSpreadsheetProgram(const QString &fileName) override;

private:
    bool launch(const QString &program, const QStringList &arguments) const;

    int m_waitMs;
};

} // namespace mc
