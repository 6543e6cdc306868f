#include "DesktopFileLauncher.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace mc;

namespace {

// PATH replaced for one test and put back afterwards.
class PathScope {
public:
    explicit PathScope(const QString &path)
        : m_previous(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~PathScope() { qputenv("PATH", m_previous); }

private:
    QByteArray m_previous;
};

// A stand-in "soffice" that records its arguments, one a line, and opens nothing.
void writeRecordingProgram(const QString &folder, const QString &record)
{
    QFile program(folder + QStringLiteral("/soffice"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(record) + ".part\"\n/bin/mv \""
        + QFile::encodeName(record) + ".part\" \"" + QFile::encodeName(record) + "\"\n");
    program.close();
    ASSERT_TRUE(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST(DesktopFileLauncher, StartsTheSpreadsheetProgramWithAnArgumentListNeverAShell)
{
    QTemporaryDir bin;
    QTemporaryDir files;
    const QString record = files.filePath(QStringLiteral("arguments.txt"));
    writeRecordingProgram(bin.path(), record);
    // Characters a shell would act on must reach the program as they are.
    const QString name = files.filePath(QStringLiteral("Relatório $(touch hacked); x.xlsx"));
    QFile(name).open(QIODevice::WriteOnly);
    {
        const PathScope path(bin.path());
        ASSERT_TRUE(DesktopFileLauncher().openInSpreadsheetProgram(name));
    }
    QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(record) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly)) << "the program never ran";
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()), QStringLiteral("--calc\n") + name + QLatin1Char('\n'));
    EXPECT_FALSE(QFileInfo::exists(files.filePath(QStringLiteral("hacked"))));
}

TEST(DesktopFileLauncher, NoSpreadsheetProgramOnThePathLaunchesNothing)
{
    QTemporaryDir empty;
    const PathScope path(empty.path());
    EXPECT_FALSE(DesktopFileLauncher().openInSpreadsheetProgram(empty.filePath(QStringLiteral("a.xlsx"))));
}

} // namespace
