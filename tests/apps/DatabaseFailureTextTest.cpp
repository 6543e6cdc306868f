// What the user reads when the embedded database's surroundings fail under the real programs: a
// disk that fails a read, a full disk, read-only media, another program's lock, a file that is not
// a database. Each message is Portuguese and names the real cause, with the engine's own text
// after it in parentheses for support; nothing from the drivers reaches stderr on its own.

#include "MountedFolder.h"
#include "SampleBook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

namespace mc::test {

namespace {

struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

ProgramRun runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

// SQLite's and Qt's English texts may only appear inside the parentheses that follow our own
// sentence; outside them every word is ours.
void expectOnlyPortugueseOutsideParentheses(const QString &err)
{
    QString outside = err;
    static const QRegularExpression inParentheses(QStringLiteral("\\([^()]*(\\([^()]*\\)[^()]*)*\\)"));
    outside.remove(inParentheses);
    for (const char *english : { "database", "disk", "file", "error", "Error", "unable", "Unable", "locked",
             "malformed", "QSqlQuery", "QSQLite", "WARNING" })
        EXPECT_FALSE(outside.contains(QLatin1String(english))) << english << " in: " << err.toStdString();
}

class DatabaseFailureText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const ProgramRun generated = runProgram(QStringLiteral(GENERATOR),
            { QStringLiteral("--saida"), m_database, QStringLiteral("--contas"), QStringLiteral("300"),
                QStringLiteral("--linhas"), QStringLiteral("6000"), QStringLiteral("--meses"),
                QStringLiteral("2") });
        ASSERT_EQ(generated.exitCode, 0) << generated.err.toStdString();
    }

    QStringList report(const QString &database) const
    {
        return { QStringLiteral("--db"), database, QStringLiteral("--empresa"), QStringLiteral("1"),
            QStringLiteral("--mostrar-sem-movimento"), QStringLiteral("--csv"), m_csv };
    }

    // The importer's sample book, written out once.
    QString book()
    {
        const QString path = m_dir.filePath(QStringLiteral("ecd.txt"));
        if (!QFile::exists(path))
            SampleBook::load(QStringLiteral("comercio-2024.txt")).write(path, SampleBook::Encoding::Latin1);
        return path;
    }

    // A folder whose name has no English words in it, as the messages name their files.
    QTemporaryDir m_dir { QDir::tempPath() + QStringLiteral("/mc-XXXXXX") };
    QString m_database = m_dir.filePath(QStringLiteral("livros.db"));
    QString m_csv = m_dir.filePath(QStringLiteral("saida.csv"));
};

// The disk fails a read at the start, while the schema is checked and while the report reads its
// rows: the user is told the disk failed, not that the file is damaged.
TEST_F(DatabaseFailureText, AFailedReadBlamesTheDiskAtEveryPoint)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_READS));
    // A build with AddressSanitizer wants its runtime first; the preloaded file is not instrumented.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        asan + (asan.isEmpty() ? QString() : QStringLiteral(":"))
            + QStringLiteral("verify_asan_link_order=0"));
    const QString countFile = m_dir.filePath(QStringLiteral("leituras"));
    QProcessEnvironment counting = environment;
    counting.insert(QStringLiteral("MC_FAIL_READ_AFTER"), QStringLiteral("1000000000"));
    counting.insert(QStringLiteral("MC_READ_COUNT_FILE"), countFile);
    const ProgramRun whole = runProgram(QStringLiteral(RUNNER), report(m_database), counting);
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    QFile count(countFile);
    ASSERT_TRUE(count.open(QIODevice::ReadOnly));
    const long reads = count.readAll().trimmed().toLong();
    ASSERT_GT(reads, 20) << "the run read too little to fail it at several points";
    QFile::remove(m_csv);

    for (const long after : { 0L, 1L, reads / 8, reads / 3, reads / 2, reads - 1 }) {
        SCOPED_TRACE(after);
        environment.insert(QStringLiteral("MC_FAIL_READ_AFTER"), QString::number(after));
        const ProgramRun run = runProgram(QStringLiteral(RUNNER), report(m_database), environment);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("O disco falhou ao ler o arquivo do banco de dados")))
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("danificado"))) << run.err.toStdString();
        expectOnlyPortugueseOutsideParentheses(run.err);
        EXPECT_EQ(run.out, QString());
        EXPECT_FALSE(QFile::exists(m_csv));
    }
}

// Another program holds the database in a write transaction (as sqlite3's BEGIN EXCLUSIVE does):
// the report and the import wait for it a moment, then say who holds it.
TEST_F(DatabaseFailureText, AnotherProgramsLockIsNamed)
{
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_database).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const struct {
        const char *name;
        const char *program;
        QStringList arguments;
    } cases[] = {
        { "runner", RUNNER, report(m_database) },
        { "importer", IMPORTER, { QStringLiteral("--db"), m_database, book() } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(QString::fromUtf8(c.program), c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("bloqueado por outro programa")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("(database is locked)"))) << run.err.toStdString();
        expectOnlyPortugueseOutsideParentheses(run.err);
        EXPECT_FALSE(QFile::exists(m_csv));
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

// A file with SQLite's signature whose pages are not a database's: refused as not a database,
// by the report and by the import, and left as it was.
TEST_F(DatabaseFailureText, AFileThatIsNotADatabaseIsNamedSo)
{
    const QString fake = m_dir.filePath(QStringLiteral("falso.db"));
    {
        QFile file(fake);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes = QByteArray("SQLite format 3", 16);
        bytes += QByteArray(8192 - bytes.size(), '\x7f');
        file.write(bytes);
    }
    QFile original(fake);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    const struct {
        const char *name;
        const char *program;
        QStringList arguments;
    } cases[] = {
        { "runner", RUNNER, report(fake) },
        { "importer", IMPORTER, { QStringLiteral("--db"), fake, book() } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(QString::fromUtf8(c.program), c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("não é um banco de dados"))) << run.err.toStdString();
        expectOnlyPortugueseOutsideParentheses(run.err);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), before);
        original.close();
    }
}

// Writing on read-only media and on a full disk: the importer and the generator say which.
TEST_F(DatabaseFailureText, ReadOnlyMediaAndAFullDiskAreNamed)
{
    const QString media = m_dir.filePath(QStringLiteral("midia"));
    ASSERT_TRUE(QDir().mkpath(media));
    ASSERT_TRUE(QFile::copy(m_database, media + QStringLiteral("/livros.db")));
    QString whyNot;
    {
        const std::unique_ptr<MountedFolder> readOnly
            = MountedFolder::make(MountedFolder::Kind::ReadOnly, media, &whyNot);
        if (!readOnly)
            GTEST_SKIP() << whyNot.toStdString();
        const ProgramRun run = runProgram(QStringLiteral(IMPORTER),
            { QStringLiteral("--db"), media + QStringLiteral("/livros.db"), book() });
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("só permite leitura"))) << run.err.toStdString();
        expectOnlyPortugueseOutsideParentheses(run.err);
    }
    const QString full = m_dir.filePath(QStringLiteral("cheio"));
    ASSERT_TRUE(QDir().mkpath(full));
    for (const int kilobytes : { 16, 64, 256 }) {
        SCOPED_TRACE(kilobytes);
        const std::unique_ptr<MountedFolder> tiny = MountedFolder::tiny(kilobytes, full, &whyNot);
        ASSERT_TRUE(tiny) << whyNot.toStdString();
        const ProgramRun run = runProgram(QStringLiteral(GENERATOR),
            { QStringLiteral("--saida"), full + QStringLiteral("/gerado.db"), QStringLiteral("--contas"),
                QStringLiteral("300"), QStringLiteral("--linhas"), QStringLiteral("6000") });
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("cheio")) || run.err.contains(QStringLiteral("espaço")))
            << run.err.toStdString();
        expectOnlyPortugueseOutsideParentheses(run.err);
        EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A prefix longer than any classification is a parameter mistake (exit 2), not a database
// failure: the engine would refuse a very long one as "LIKE or GLOB pattern too complex".
TEST_F(DatabaseFailureText, AnOverlongClassificationPrefixIsAParameterMistake)
{
    for (const int length : { 41, 50001, 120000 }) {
        SCOPED_TRACE(length);
        const ProgramRun run = runProgram(QStringLiteral(RUNNER),
            report(m_database)
                + QStringList { QStringLiteral("--classificacao"), QString(length, QLatin1Char('1')) });
        EXPECT_EQ(run.exitCode, 2) << run.err.left(300).toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Classificação longa demais")))
            << run.err.left(300).toStdString();
        EXPECT_LT(run.err.size(), 300) << "the prefix is echoed back";
        EXPECT_FALSE(QFile::exists(m_csv));
    }
    const ProgramRun longest = runProgram(QStringLiteral(RUNNER),
        report(m_database)
            + QStringList { QStringLiteral("--classificacao"), QString(40, QLatin1Char('1')) });
    EXPECT_EQ(longest.exitCode, 0) << longest.err.toStdString();
}

} // namespace

} // namespace mc::test
