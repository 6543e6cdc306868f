/*
 * Runs the demo host as a child process and checks what its caller sees: exit code, standard
 * output, standard error and the files it leaves. The first two tests go through runHost, which
 * starts the built program with a screenless environment and hands back a HostRun. The last one
 * installs the build into a temporary prefix and starts that copy itself, as it needs another
 * program path and the loader's trace. The tests share no state and can run in any order, since
 * each makes its own temporary folder.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// exitCode is -1 for a run that crashed, so it can't be mistaken for the 0, 1 or 2 the tests
// expect.
struct HostRun {
    int exitCode;
    QString out;
    QString err;
};

HostRun runHost(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets a widgets program start where there is no display server, as on
    // a build machine.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // As on a service account: the program must not make Qt warn about it.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DEMO_HOST), arguments);
    // ASSERT_TRUE works only in a function returning void, so running past 120 seconds is recorded
    // as a failure here and the function still returns a result.
    EXPECT_TRUE(process.waitForFinished(120000));
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError()) };
}

// Runs the host twice on one path: the first run must create the database, the second must open it
// and leave every byte as it was.
TEST(DemoHost, CreatesTheDemoDatabaseOnceAndRunsTheCallOrder)
{
    QTemporaryDir dir;
    // The folder "sub" doesn't exist yet, so the host has to create it along with the file.
    const QString db = dir.filePath(QStringLiteral("sub/demo.db"));
    const HostRun first = runHost({ QStringLiteral("--db"), db });
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.err, QString()) << "a normal run prints no warnings";
    EXPECT_TRUE(first.out.contains(QStringLiteral("criado"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Módulo encerrado."))) << first.out.toStdString();
    EXPECT_TRUE(QFile::exists(db));
    // No ".mc-" entry may stay beside the database. QDir::Hidden is needed because names starting
    // with a dot are otherwise left out of the listing, and the check would pass whatever was
    // there.
    EXPECT_EQ(QFileInfo(db).dir().entryList({ QStringLiteral(".mc-*") }, QDir::AllEntries | QDir::Hidden),
        QStringList());
    // Without a screen the demo report goes to a PDF whose path is the last line.
    const QString pdf = first.out.trimmed().split(QLatin1Char('\n')).last();
    // The trimmed() above drops the final line break; with it, the last piece of the split would
    // be empty instead of the path.
    EXPECT_TRUE(pdf.endsWith(QStringLiteral(".pdf"))) << first.out.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // Removed so that finding it again after the second run proves that run wrote its own report,
    // to the same path.
    QFile::remove(pdf);
    // A file that can't be opened gives an empty array, which then fails the header check below.
    const QByteArray created = [&] {
        QFile f(db);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Rollback journal (header bytes 18 and 19 are 1), as every database the programs write: a
    // report on it creates nothing beside it.
    EXPECT_EQ(created.mid(18, 2), QByteArray("\x01\x01", 2));
    const HostRun second = runHost({ QStringLiteral("--db"), db });
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("aberto"))) << second.out.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    QFile again(db);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a difference doesn't print two whole databases.
    EXPECT_TRUE(again.readAll() == created) << "the report run on an existing database changed it";
    // The pattern also matches SQLite's side files, such as demo.db-journal or demo.db-wal, so the
    // list proves that none was left.
    EXPECT_EQ(QDir(QFileInfo(db).absolutePath()).entryList({ QStringLiteral("demo.db*") }, QDir::Files),
        QStringList { QStringLiteral("demo.db") });
}

// Feeds the host one bad input per run, then checks that the two files it was pointed at still
// hold what the test wrote.
TEST(DemoHost, BadInputGetsAClearMessageAndNothingHalfCreated)
{
    QTemporaryDir dir;
    const QString notDatabase = dir.filePath(QStringLiteral("texto.db"));
    {
        // The block closes the file, which flushes the text to disk before the host reads it.
        QFile file(notDatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("isto não é um banco de dados\n");
    }
    // An empty file is not turned into a database: only a missing one is created.
    const QString empty = dir.filePath(QStringLiteral("vazio.db"));
    {
        QFile file(empty);
        // Opening for writing is enough to create the file with 0 bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Exit code 1 stands for a file, folder or plug-in that failed, 2 for a command line that was
    // refused. A folder under /proc can't be created even by root, so that case holds whichever
    // account runs the tests.
    const struct {
        const char *name;
        QStringList arguments;
        int exitCode;
        QString mentions;
    } cases[] = {
        { "notADatabase", { QStringLiteral("--db"), notDatabase }, 1, notDatabase },
        { "emptyFile", { QStringLiteral("--db"), empty }, 1, QStringLiteral("está vazio") },
        { "folderCannotBeCreated", { QStringLiteral("--db"), QStringLiteral("/proc/movcontabil/demo.db") }, 1,
            QStringLiteral("/proc/movcontabil") },
        { "companyNotANumber", { QStringLiteral("--empresa"), QStringLiteral("x") }, 2,
            QStringLiteral("Empresa") },
        { "languageOutOfRange", { QStringLiteral("--idioma"), QStringLiteral("7") }, 2,
            QStringLiteral("Idioma") },
        { "unknownOption", { QStringLiteral("--inexistente") }, 2,
            QStringLiteral("Opção desconhecida: \"--inexistente\".") },
        { "missingValue", { QStringLiteral("--idioma") }, 2,
            QStringLiteral("Falta o valor da opção \"--idioma\".") },
        { "missingPlugin",
            { QStringLiteral("--db"), dir.filePath(QStringLiteral("p.db")), QStringLiteral("--modulo"),
                dir.filePath(QStringLiteral("nada.so")) },
            1, QStringLiteral("nada.so") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Only a fragment is looked for, so the rest of the wording can change without breaking
        // the table.
        EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.toStdString();
    }
    QFile file(notDatabase);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("isto não é um banco de dados\n")) << "the file was changed";
    EXPECT_EQ(QFileInfo(empty).size(), 0) << "the empty file became a database";

    const HostRun help = runHost({ QStringLiteral("--help") });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Uso: movcontabil-host"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--nao-modal"))) << help.out.toStdString();
    // These are words from the English help that Qt's QCommandLineParser generates; their absence
    // shows the help is in Portuguese throughout those parts.
    EXPECT_FALSE(help.out.contains(QStringLiteral("Usage")) || help.out.contains(QStringLiteral("Displays")))
        << help.out.toStdString();
    // The manual page is made from the help: it names no folder of the machine that built it.
    EXPECT_TRUE(help.out.contains(QStringLiteral("~/.local/share/movcontabil"))) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains(QStringLiteral(BUILD_DIR)) || help.out.contains(QDir::homePath()))
        << help.out.toStdString();
}

// Installed as the package installs it, the host runs from its own folder with the plug-in
// installed beside it, not the one of the build tree.
TEST(DemoHost, InstalledRunsWithTheInstalledPlugin)
{
    QTemporaryDir prefix;
    QProcess install;
    // Copies what is already built, so the build tree must be complete. The prefix given here
    // replaces the configured one and keeps the files in the temporary folder.
    install.start(QStringLiteral(CMAKE_COMMAND),
        { QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
            prefix.path() });
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QString host = prefix.filePath(QStringLiteral("bin/movcontabil-host"));
    const QString plugin = prefix.filePath(QStringLiteral(PLUGIN_INSTALL_PATH));
    ASSERT_TRUE(QFile::exists(host) && QFile::exists(plugin));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A value inherited from the shell that runs the tests must not take part in choosing the
    // plug-in.
    environment.remove(QStringLiteral("MOVCONTABIL_PLUGIN"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files")); // names every library loaded
    process.setProcessEnvironment(environment);
    process.start(host, { QStringLiteral("--db"), prefix.filePath(QStringLiteral("demo.db")) });
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    // With LD_DEBUG=files the dynamic loader writes "file=" and the path of each library to
    // standard error. That trace fills the stream, so this test can't ask for it to be empty as
    // the first one does.
    EXPECT_TRUE(err.contains(QStringLiteral("file=") + plugin))
        << "the plug-in loaded was not the installed one";
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardOutput())
                    .contains(QStringLiteral("Módulo encerrado.")));
}

} // namespace
