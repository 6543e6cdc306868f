// What the programs write their output into, through the real programs: never over the database
// they read or its side files, in place into devices and FIFOs, and under names as long as the
// system takes.
#include "EmbeddedFixture.h"
#include "SampleBook.h"
#include "StandardLedger.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace mc::test {

namespace {

struct ProgramRun {
    int exitCode;
    QByteArray out;
    QString err;
};

ProgramRun finish(QProcess &process)
{
    EXPECT_TRUE(process.waitForFinished(120000));
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError()) };
}

// Runs program in folder, with the temporary folder inside it, where a device's output is made.
ProgramRun runProgram(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), folder + QStringLiteral("/tmp"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    return finish(process);
}

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

mode_t typeOf(const QString &fileName)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(fileName).constData(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

const char *const kFormats[] = { "csv", "xlsx", "pdf" };

// Two runs of the same report: a CSV is the same byte for byte; a workbook or a PDF carries the
// time it was made, so it must be whole (a PDF ends with its end marker, a workbook with the
// archive's closing record) and about the same size.
void expectSameReport(const char *format, const QByteArray &received, const QByteArray &regular)
{
    if (QLatin1String(format) == QLatin1String("csv")) {
        EXPECT_EQ(received, regular);
        return;
    }
    EXPECT_LT(std::abs(received.size() - regular.size()), 64)
        << received.size() << " against " << regular.size();
    if (QLatin1String(format) == QLatin1String("pdf")) {
        EXPECT_TRUE(received.startsWith("%PDF"));
        EXPECT_TRUE(received.trimmed().endsWith("%%EOF"));
    } else {
        EXPECT_TRUE(received.startsWith("PK"));
        EXPECT_EQ(received.right(22).left(4), QByteArray("PK\x05\x06"));
    }
}

class OutputTargetTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        for (const QString &statement : standardLedger().insertStatements())
            exec(statement);
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))));
    }

    // The report of June 2024 of the test database (named as given, from the test folder) into
    // target, in the format ("csv", "xlsx", "pdf").
    ProgramRun report(const char *format, const QString &target, const QString &database = QString())
    {
        return runProgram(QStringLiteral(RUNNER),
            { QStringLiteral("--db"), database.isEmpty() ? path() : database, QStringLiteral("--empresa"),
                QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("6"), QStringLiteral("--ano"),
                QStringLiteral("2024"), QStringLiteral("--") + QLatin1String(format), target },
            m_dir.path());
    }

    QStringList leftInTemporaryFolder() const
    {
        return QDir(m_dir.filePath(QStringLiteral("tmp")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QStringList entries() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// The database itself under every way of naming it, and its side files, which do not exist yet:
// refused with status 2 before anything is written, the database byte for byte as it was.
TEST_F(OutputTargetTest, AnOutputOverTheDatabaseOrItsSideFilesIsRefused)
{
    ASSERT_TRUE(QFile::link(path(), m_dir.filePath(QStringLiteral("atalho.db"))));
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(),
                  QFile::encodeName(m_dir.filePath(QStringLiteral("outro-nome.db"))).constData()),
        0);
    ASSERT_TRUE(QFile::link(m_dir.path(), m_dir.filePath(QStringLiteral("pasta"))));
    const QStringList before = entries();
    const QByteArray database = fileChecksum(path());
    const struct {
        const char *output;
        const char *cause;
    } cases[] = {
        { "test.db", "é o banco de dados que está sendo lido." },
        { "./test.db", "é o banco de dados que está sendo lido." },
        { "atalho.db", "é o banco de dados que está sendo lido." },
        { "outro-nome.db", "é o banco de dados que está sendo lido." },
        { "pasta/test.db", "é o banco de dados que está sendo lido." },
        { "test.db-journal", "é um arquivo auxiliar do banco de dados" },
        { "test.db-wal", "é um arquivo auxiliar do banco de dados" },
        { "pasta/test.db-shm", "é um arquivo auxiliar do banco de dados" },
    };
    for (const char *format : kFormats) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(format) + " into " + c.output);
            const ProgramRun run = report(format, QString::fromUtf8(c.output));
            EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                             .arg(QString::fromUtf8(c.output), QString::fromUtf8(c.cause))))
                << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_EQ(fileChecksum(path()), database);
            EXPECT_EQ(entries(), before);
        }
    }
    // Named from another folder through the link, the database is refused just the same.
    const ProgramRun run
        = report("csv", QStringLiteral("test.db-wal"), m_dir.filePath(QStringLiteral("pasta/atalho.db")));
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_EQ(entries(), before);
}

// The importer reads its book while writing the database: a book that is the database, or that
// SQLite would take as the database's journal, is refused with status 2 and left as it was.
TEST_F(OutputTargetTest, TheImporterRefusesABookThatIsItsDatabaseOrASideFileOfIt)
{
    const QString book = m_dir.filePath(QStringLiteral("livro.txt"));
    SampleBook::load(QStringLiteral("comercio-2024.txt")).write(book, SampleBook::Encoding::Latin1);
    ASSERT_TRUE(QFile::link(book, m_dir.filePath(QStringLiteral("atalho.txt"))));
    const QString journalBook = path() + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::copy(book, journalBook));
    const QByteArray bookBytes = contents(book);
    const QByteArray database = fileChecksum(path());
    const struct {
        QString database;
        QString book;
    } cases[] = {
        { book, book },
        { m_dir.filePath(QStringLiteral("atalho.txt")), book },
        { QStringLiteral("./livro.txt"), QStringLiteral("atalho.txt") },
        { path(), journalBook },
        { QStringLiteral("test.db"), QStringLiteral("test.db-journal") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.database + QStringLiteral(" from ") + c.book).toStdString());
        const ProgramRun run = runProgram(
            QStringLiteral(IMPORTER), { QStringLiteral("--db"), c.database, c.book }, m_dir.path());
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("banco de dados \"%1\"").arg(c.database)))
            << run.err.toStdString();
        EXPECT_EQ(contents(book), bookBytes);
        EXPECT_EQ(contents(journalBook), bookBytes);
        EXPECT_EQ(fileChecksum(path()), database);
    }
    // SQLite would take it for the database's journal when the fixture next reads.
    QFile::remove(journalBook);
}

// A character device is written into, not replaced: /dev/null stays the device, and nothing is
// printed, since the device may be the terminal or stdout.
TEST_F(OutputTargetTest, DevNullStaysTheDeviceInEveryFormat)
{
    for (const char *format : kFormats) {
        SCOPED_TRACE(format);
        const ProgramRun run = report(format, QStringLiteral("/dev/null"));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(typeOf(QStringLiteral("/dev/null")), mode_t(S_IFCHR));
        EXPECT_EQ(contents(QStringLiteral("/dev/null")), QByteArray());
        const QStringList left = leftInTemporaryFolder();
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    }
}

// A FIFO read by another process gets the whole file, the same bytes a regular file gets, and
// stays a FIFO.
TEST_F(OutputTargetTest, AFifoReadByAnotherProcessGetsTheWholeFileAndStaysAFifo)
{
    const QString fifo = m_dir.filePath(QStringLiteral("canal"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const char *format : kFormats) {
        SCOPED_TRACE(format);
        const QString regular = m_dir.filePath(QStringLiteral("relatorio.") + QLatin1String(format));
        ASSERT_EQ(report(format, regular).exitCode, 0);
        QProcess reader;
        reader.start(QStringLiteral("cat"), { fifo });
        ASSERT_TRUE(reader.waitForStarted());
        const ProgramRun run = report(format, fifo);
        ASSERT_TRUE(reader.waitForFinished(60000));
        const QByteArray received = reader.readAllStandardOutput();
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(typeOf(fifo), mode_t(S_IFIFO));
        expectSameReport(format, received, contents(regular));
        EXPECT_EQ(leftInTemporaryFolder(), QStringList());
    }
}

// /dev/stdout into a pipe (a path that resolves to "pipe:[N]") carries the report and nothing
// else: the same bytes as a regular file, without the output's name after them.
TEST_F(OutputTargetTest, DevStdoutIntoAPipeCarriesTheReportAlone)
{
    for (const char *format : kFormats) {
        SCOPED_TRACE(format);
        const QString regular = m_dir.filePath(QStringLiteral("relatorio.") + QLatin1String(format));
        ASSERT_EQ(report(format, regular).exitCode, 0);
        const ProgramRun run = report(format, QStringLiteral("/dev/stdout"));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        expectSameReport(format, run.out, contents(regular));
        EXPECT_EQ(leftInTemporaryFolder(), QStringList());
    }
}

// The temporary name is short and of fixed length, so a name of the longest length the system
// takes is written like any other, in every format; one byte more is refused, saying why.
TEST_F(OutputTargetTest, NamesUpTo255BytesAreWrittenAndLongerOnesRefused)
{
    for (const char *format : kFormats) {
        for (const int length : { 248, 250, 255 }) {
            SCOPED_TRACE(std::string(format) + " " + std::to_string(length) + " bytes");
            // Two-byte letters too: the limit counts bytes, not characters.
            const QString suffix = QStringLiteral(".") + QLatin1String(format);
            const int wide = (length - int(suffix.size())) / 4;
            const QString name = QString(wide, QChar(0xE7))
                + QString(length - int(suffix.size()) - 2 * wide, QLatin1Char('r')) + suffix;
            ASSERT_EQ(QFile::encodeName(name).size(), length);
            const ProgramRun run = report(format, name);
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(QString::fromLocal8Bit(run.out).trimmed(), m_dir.filePath(name));
            EXPECT_GT(contents(m_dir.filePath(name)).size(), 100);
            EXPECT_EQ(entries().filter(QStringLiteral(".mc-")), QStringList());
            QFile::remove(m_dir.filePath(name));
        }
        const QString suffix = QStringLiteral(".") + QLatin1String(format);
        const ProgramRun run = report(format, QString(256 - suffix.size(), QLatin1Char('r')) + suffix);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("o nome do arquivo é longo demais.")))
            << run.err.toStdString();
    }
}

} // namespace

} // namespace mc::test
