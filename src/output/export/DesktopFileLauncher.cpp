/*
 * Starts a desktop program on a file and judges the launch by how the program ends within a
 * limited wait. The calling thread is blocked for that wait.
 */
#include "DesktopFileLauncher.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcFileLauncher, "movcontabil.launcher")

namespace mc {

bool DesktopFileLauncher::openWithDefaultApplication(const QString &fileName)
{
    // The absolute path begins with "/", so a file name starting with "-" can't be read as an
    // option.
    return launch(QStringLiteral("xdg-open"), { QFileInfo(fileName).absoluteFilePath() });
}

bool DesktopFileLauncher::openInSpreadsheetProgram(const QString &fileName)
{
    return launch(
        QStringLiteral("soffice"), { QStringLiteral("--calc"), QFileInfo(fileName).absoluteFilePath() });
}

bool DesktopFileLauncher::launch(const QString &program, const QStringList &arguments) const
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    // Not owned by anyone while it runs, so that closing the library never kills the program
    // the user is reading the file in; it deletes itself when the program ends.
    auto *process = new QProcess;
    process->setProgram(path);
    process->setArguments(arguments);
    // The program reads end-of-file at once instead of competing for this process's input.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted()) {
        qCWarning(lcFileLauncher) << program << "did not start:" << process->errorString();
        delete process;
        return false;
    }
    if (!process->waitForFinished(m_waitMs)) {
        // From here the deletion depends on a running event loop, which delivers both finished and
        // deleteLater.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    // The exit code means something only after a normal exit, so a crash is tested first.
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!opened)
        qCWarning(lcFileLauncher) << program << "failed with exit status" << process->exitCode();
    delete process;
    return opened;
}

} // namespace mc
