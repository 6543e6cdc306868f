/*
 * Checks how files are handed to desktop programs by putting small shell scripts named soffice and
 * xdg-open in a temporary folder and making that folder the whole PATH. Each script writes down
 * its arguments, and some wait or exit with an error, so a test can compare both the launcher's
 * answer and what really ran. PATH belongs to the whole process, so a PathScope has to end before
 * other code relies on the usual value. The last group goes through the print form and follows its
 * chain from desktop opener to office suite to warning.
 */
#include "DesktopFileLauncher.h"
#include "ExportFixture.h"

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
    // The old value is saved in the initializer, before the body overwrites it.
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
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The arguments go to a .part file that is renamed when complete, so a test that sees the
    // record can read all of it. mv has its full path because PATH holds only the stub folder. The
    // quoted $@ keeps an argument with blanks on one line.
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
        // PATH is needed only while the program is started; the child has its own copy of the
        // environment.
        const PathScope path(bin.path());
        ASSERT_TRUE(DesktopFileLauncher().openInSpreadsheetProgram(name));
    }
    // The launcher may return before the script has finished, so the record is polled for up to 30
    // seconds.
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

// A stand-in for a desktop program: appends its name and arguments, one line per run, to log,
// waits seconds, then exits with exitCode.
void writeStub(const QString &folder, const QString &name, const QString &log, int exitCode, int seconds = 0)
{
    QFile program(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The line is appended before any wait, so stubs sharing a log show the order they ran in, and
    // a stub that is still running is already recorded.
    program.write("#!/bin/sh\necho \"" + name.toUtf8() + " $*\" >> \"" + QFile::encodeName(log) + "\"\n");
    if (seconds > 0)
        program.write("/bin/sleep " + QByteArray::number(seconds) + "\n");
    program.write("exit " + QByteArray::number(exitCode) + "\n");
    program.close();
    ASSERT_TRUE(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QStringList logLines(const QString &log)
{
    QFile file(log);
    // No log means no stub ran, so the result is an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

struct Stub {
    const char *name;
    int exitCode;
    int seconds;
};

struct LaunchCase {
    const char *name;
    QList<Stub> stubs; // the programs on the search path
    bool spreadsheet; // ask for the office suite instead of the desktop's program
    bool launched;
};

class DesktopLaunch : public ::testing::TestWithParam<LaunchCase> { };

// The answer follows the program's exit status: a desktop whose opener fails must not count as
// having opened the file, or the fallbacks are never tried.
TEST_P(DesktopLaunch, JudgesTheProgramByHowItEnds)
{
    const LaunchCase &c = GetParam();
    QTemporaryDir bin;
    QTemporaryDir files;
    const QString log = files.filePath(QStringLiteral("log.txt"));
    for (const Stub &stub : c.stubs)
        writeStub(bin.path(), QString::fromLatin1(stub.name), log, stub.exitCode, stub.seconds);
    const QString name = files.filePath(QStringLiteral("plan.xlsx"));
    QFile(name).open(QIODevice::WriteOnly);
    const PathScope path(bin.path());
    DesktopFileLauncher launcher(500);
    const bool launched
        = c.spreadsheet ? launcher.openInSpreadsheetProgram(name) : launcher.openWithDefaultApplication(name);
    EXPECT_EQ(launched, c.launched);
    // Without stubs nothing could write a log. Otherwise exactly one line is expected, so a second
    // start of the program would fail the test.
    if (!c.stubs.isEmpty()) {
        const QString expected
            = c.spreadsheet ? QStringLiteral("soffice --calc ") + name : QStringLiteral("xdg-open ") + name;
        EXPECT_EQ(logLines(log), QStringList { expected });
    }
}

// An exit code other than 0 means failure, except in the foreground case: that stub exits with 1
// only after two seconds, and the launcher is expected to have counted it as opened by then.
INSTANTIATE_TEST_SUITE_P(Cases, DesktopLaunch,
    ::testing::Values(LaunchCase { "DesktopOpensIt", { { "xdg-open", 0, 0 } }, false, true },
        LaunchCase { "DesktopHasNoProgramForTheType", { { "xdg-open", 3, 0 } }, false, false },
        LaunchCase { "DesktopRunsTheProgramInTheForeground", { { "xdg-open", 1, 2 } }, false, true },
        LaunchCase { "NoDesktopOpener", {}, false, false },
        LaunchCase { "OfficeSuiteStarts", { { "soffice", 0, 0 } }, true, true },
        LaunchCase { "OfficeSuiteFails", { { "soffice", 1, 0 } }, true, false }),
    [](const auto &info) { return std::string(info.param.name); });

struct OpenFallbackCase {
    const char *name;
    int desktopExit;
    int officeExit;
    QStringList programs; // which programs ran, in order
    bool warned;
};

class OpenWithTheDesktop : public ExportFixture, public ::testing::WithParamInterface<OpenFallbackCase> { };

// The print form's opener with the real launcher and stand-in programs on the search path.
TEST_P(OpenWithTheDesktop, TriesTheDesktopThenTheOfficeSuiteThenWarnsWithThePath)
{
    const OpenFallbackCase &c = GetParam();
    // With no test launcher set, the form is expected to start programs found on PATH, here the
    // two stubs.
    TF_Print_Form5::setFileLauncher(nullptr);
    QTemporaryDir bin;
    const QString log = output(QStringLiteral("log.txt"));
    writeStub(bin.path(), QStringLiteral("xdg-open"), log, c.desktopExit);
    writeStub(bin.path(), QStringLiteral("soffice"), log, c.officeExit);
    const QString name = output(QStringLiteral("plan.xlsx"));
    writeFile(name, "workbook");
    {
        const PathScope path(bin.path());
        form->abrir_planilha(name);
    }
    QStringList expected;
    for (const QString &program : c.programs)
        expected << (program == QLatin1String("soffice") ? QStringLiteral("soffice --calc ")
                                                         : QStringLiteral("xdg-open "))
                + name;
    EXPECT_EQ(logLines(log), expected);
    if (c.warned) {
        ASSERT_EQ(dialogs->messages().size(), 1);
        // The warning must close with the path on its own line, so the user can find the file.
        EXPECT_TRUE(dialogs->messages().at(0).text.endsWith(QLatin1Char('\n') + name))
            << dialogs->messages().at(0).text.toStdString();
    } else {
        EXPECT_TRUE(dialogs->messages().isEmpty());
    }
}

// Exit code 4 from xdg-open leads on to soffice; only when that fails as well, with 1, does the
// warning appear. With 0 from xdg-open, soffice is not started at all.
INSTANTIATE_TEST_SUITE_P(Cases, OpenWithTheDesktop,
    ::testing::Values(OpenFallbackCase { "DesktopOpensIt", 0, 0, { QStringLiteral("xdg-open") }, false },
        OpenFallbackCase { "OfficeSuiteWhenTheDesktopFails", 4, 0,
            { QStringLiteral("xdg-open"), QStringLiteral("soffice") }, false },
        OpenFallbackCase {
            "WarningWhenBothFail", 4, 1, { QStringLiteral("xdg-open"), QStringLiteral("soffice") }, true }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
