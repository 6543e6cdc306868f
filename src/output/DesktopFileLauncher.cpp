/*
 * Opens a finished file in another program, handing over an absolute path so that a relative name
 * is resolved against this process's current directory.
 */
#include "DesktopFileLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace mc {

bool DesktopFileLauncher::openWithDefaultApplication(const QString &fileName)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

bool DesktopFileLauncher::openInSpreadsheetProgram(const QString &fileName)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without the program on the search path nothing is started and the caller gets false.
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(
        program, { QStringLiteral("--calc"), QFileInfo(fileName).absoluteFilePath() });
}

} // namespace mc
