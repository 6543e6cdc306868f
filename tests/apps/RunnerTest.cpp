/*
 * Runs the report program as a child process and judges it by its exit status, its two output
 * streams and the files it leaves. The fixture fills a database file with the standard ledger;
 * tests that need other files build them in temporary folders with the helpers at the top. Most
 * runs go through run or runOn, which put the database before the arguments, while tests that
 * change the environment or the launching program call runProgram directly. Status 0 means done, 1
 * a database or output that failed, 2 bad arguments and 130 an interrupt. Tests of unchanged files
 * compare bytes, checksums or folder listings taken before and after a run.
 */
#include "EmbeddedFixture.h"
#include "MountedFolder.h"
#include "StandardLedger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace mc::test {

namespace {

// The result of one finished run, with both streams decoded as UTF-8 so that accented messages can
// be compared.
struct RunnerRun {
    int exitCode;
    QString out;
    QString err;
};

// Waits up to two minutes for the program to end, then collects its status and output. Without an
// environment argument the child gets the one of the test process.
RunnerRun runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    // A program ended by a signal or a crash reports -1, which no test takes for a valid status.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

// The file's bytes, hashed: a report run must leave its database exactly as it found it.
QByteArray checksum(const QString &file)
{
    QFile f(file);
    // An unreadable file gives an empty result, which differs from any real digest of 64
    // hexadecimal characters.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Given the device and not its bytes, the hash reads to the end of the file in pieces, so a
    // large database is not loaded whole.
    hash.addData(&f);
    return hash.result().toHex();
}

// The marker tells an absent file from an empty one. A test that expects a missing database to
// stay missing relies on it: were the file created empty, the result would change from the marker
// to nothing. Opening a folder fails too and gives the same marker.
QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Replaces what the file held. The assertions return from this function only, so a caller that
// must stop on failure has to check for it.
void writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Runs a statement on a raw connection to a file of its own, as another program would.
void execOn(const QString &file, const QString &sql)
{
    // The name is fixed, so the connection must be removed at the end before the next call can
    // register it again.
    const QString name = QStringLiteral("runner-test-raw");
    {
        // The handle and the query live in this inner block because both must be gone before
        // removeDatabase, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        query.finish();
        // When the last connection to a database in WAL mode closes, SQLite copies the WAL into
        // the main file and deletes the side files. The WAL tests count on being left with a
        // single file.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A generated database of the given size, written by the generator program.
void generate(const QString &file, int accounts, int lines, int branches, int months)
{
    // Runs the generator as a separate process, so by the time this returns the database has been
    // closed by its writer.
    const RunnerRun generation = runProgram(QStringLiteral(GENERATOR),
        { QStringLiteral("--saida"), file, QStringLiteral("--contas"), QString::number(accounts),
            QStringLiteral("--linhas"), QString::number(lines), QStringLiteral("--filiais"),
            QString::number(branches), QStringLiteral("--meses"), QString::number(months) });
    // Ends this function but not the test; callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop there.
    ASSERT_EQ(generation.exitCode, 0) << generation.err.toStdString();
}

// Starts each test with the standard ledger in the database that path() names, and offers
// shorthands for running the report on it or on another file.
class RunnerTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the statements below run through the exec it
        // provides.
        EmbeddedFixture::SetUp();
        for (const QString &statement : standardLedger().insertStatements())
            exec(statement);
    }
    RunnerRun run(QStringList arguments) { return runOn(path(), std::move(arguments)); }
    RunnerRun runOn(const QString &database, QStringList arguments)
    {
        // Prepended in reverse order: the database goes in first and "--db" then lands before it,
        // giving "--db", the database, and the caller's arguments.
        arguments.prepend(database);
        arguments.prepend(QStringLiteral("--db"));
        return runProgram(QStringLiteral(RUNNER), arguments);
    }
    // The standard ledger's movement report of June 2024, as CSV.
    QStringList june2024(const QString &csv)
    {
        // No layout is named here; a caller that wants a particular one appends "--tipo" and its
        // value.
        return { QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"),
            QStringLiteral("6"), QStringLiteral("--ano"), QStringLiteral("2024"), QStringLiteral("--csv"),
            csv };
    }
    // Failing to open is recorded without stopping the test, and the caller gets an empty text.
    QString read(const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromUtf8(f.readAll());
    }
};

// Checks the CSV in both layouts: the movement one with its total column, whose figures must add
// up, and the balance one, which has no such column.
TEST_F(RunnerTest, CsvHasTheReportLinesWithPointDecimalsAndSignedAmounts)
{
    const QString csv = m_dir.filePath(QStringLiteral("mov.csv"));
    const RunnerRun result = run({ QStringLiteral("--empresa"), QStringLiteral("1"),
        QStringLiteral("--filiais"), QStringLiteral("0,1,2"), QStringLiteral("--mes"), QStringLiteral("6"),
        QStringLiteral("--ano"), QStringLiteral("2024"), QStringLiteral("--csv"), csv });
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The file ends with a newline, which would otherwise add an empty last line and fail the
    // count of cells.
    const QStringList lines = read(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The heading and at least one account, so the loop below has something to check and
    // lines.at(1) exists.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(),
        QStringLiteral("CLASSIFICACAO;DESCRICAO;MES_11;MES_10;MES_9;MES_8;MES_7;MES_6;MES_5;MES_4;"
                       "MES_3;MES_2;MES_1;MES_ATUAL;VALOR_TOTAL"));
    // The running total of every line is the sum of its twelve months, to the cent.
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(QLatin1Char(';'));
        // Two text columns, twelve months and the total make 15. It is asserted because the
        // indexes up to 14 below need it.
        ASSERT_EQ(cells.size(), 15) << line.toStdString();
        qint64 sum = 0;
        for (int i = 2; i < 14; ++i) {
            EXPECT_TRUE(cells.at(i).contains(QLatin1Char('.')) && !cells.at(i).contains(QLatin1Char(',')))
                << line.toStdString();
            // Each amount becomes whole cents before it is added, so binary fractions cannot pile
            // up. Rounding matters: "0.29" times 100 is slightly below 29 as a double, and cutting
            // it off would give 28.
            sum += qRound64(cells.at(i).toDouble() * 100);
        }
        EXPECT_EQ(sum, qRound64(cells.at(14).toDouble() * 100)) << line.toStdString();
    }
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("1;Ativo;"))) << lines.at(1).toStdString();

    const QString balance = m_dir.filePath(QStringLiteral("saldo.csv"));
    ASSERT_EQ(run({ QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"),
                      QStringLiteral("6"), QStringLiteral("--ano"), QStringLiteral("2024"),
                      QStringLiteral("--tipo"), QStringLiteral("saldo"), QStringLiteral("--csv"), balance })
                  .exitCode,
        0);
    EXPECT_TRUE(read(balance).startsWith(QStringLiteral("CLASSIFICACAO;DESCRICAO;MES_11;")));
    // Section 0 to 0 is the heading line alone, so text in the rows below cannot affect the check.
    EXPECT_FALSE(read(balance).section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("VALOR_TOTAL")));
}

TEST_F(RunnerTest, PdfAndWorkbookAreWritten)
{
    const QString pdf = m_dir.filePath(QStringLiteral("mov.pdf"));
    const RunnerRun result = run({ QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"),
        QStringLiteral("6"), QStringLiteral("--ano"), QStringLiteral("2024"), QStringLiteral("--pdf"), pdf });
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Standard output ends with the path of the file that was written.
    EXPECT_TRUE(result.out.trimmed().endsWith(QStringLiteral("mov.pdf")));
    // A PDF starts with this signature. Decoding the binary rest as UTF-8 may garble it, but the
    // ASCII start survives.
    EXPECT_TRUE(read(pdf).startsWith(QStringLiteral("%PDF-")));

    const QString xlsx = m_dir.filePath(QStringLiteral("mov.xlsx"));
    ASSERT_EQ(
        run({ QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("6"),
                QStringLiteral("--ano"), QStringLiteral("2024"), QStringLiteral("--xlsx"), xlsx })
            .exitCode,
        0);
    // Skipped only here, after the PDF and the workbook's exit status have been checked, so those
    // checks run without Python as well.
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no /usr/bin/python3 to read the workbook back";
    QProcess reader;
    // Reads the workbook back with an independent library and prints five values separated by
    // spaces. Rows and columns count from 0: rows[6] is the seventh row, the headings, its cell 14
    // is the fifteenth column, and rows[7] is the first account.
    reader.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral(
                "import sys, openpyxl\n"
                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                "rows = list(ws.iter_rows(values_only=True))\n"
                "print(rows[6][0], rows[6][14], rows[7][0], type(rows[7][2]).__name__, len(rows))\n"),
            xlsx });
    ASSERT_TRUE(reader.waitForFinished(60000));
    // Only a failure that mentions the module counts as a missing library. Any other error falls
    // through and fails on the number of values.
    if (reader.exitCode() != 0
        && QString::fromUtf8(reader.readAllStandardError()).contains(QStringLiteral("openpyxl")))
        GTEST_SKIP() << "openpyxl is not installed";
    const QStringList read
        = QString::fromUtf8(reader.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    // None of the expected values contains a space, so the split gives exactly five parts; a
    // traceback or an unexpected cell text would give another number.
    ASSERT_EQ(read.size(), 5);
    // The heading row follows the title, four header lines and a blank row.
    EXPECT_EQ(read.at(0), QStringLiteral("Classificação"));
    EXPECT_EQ(read.at(1), QStringLiteral("Total"));
    EXPECT_EQ(read.at(2), QStringLiteral("1"));
    // openpyxl returns a whole amount as int and one with cents as float, so both are right. An
    // amount stored as text would come back as "str".
    EXPECT_TRUE(read.at(3) == QLatin1String("float") || read.at(3) == QLatin1String("int"))
        << "amounts are numeric cells";
}

TEST_F(RunnerTest, BadInputGetsTheWindowsMessagesAndExitStatusTwo)
{
    // One path for all the cases. None of them may create it, so a file left by one case would
    // also fail those after it.
    const QString out = m_dir.filePath(QStringLiteral("x.csv"));
    // Each row breaks one rule and names a piece of the message that must answer it. In
    // "unknownBranch" the list is "0,9" and the message blames only 9, so branch 0 was accepted.
    // The empty list is passed as a real, empty argument and not left out.
    const struct {
        const char *name;
        QStringList arguments;
        int status;
        QString message;
    } cases[] = {
        { "monthOutOfRange", { QStringLiteral("--mes"), QStringLiteral("13"), QStringLiteral("--csv"), out },
            2, QStringLiteral("Mês inválido") },
        { "yearOutOfRange", { QStringLiteral("--ano"), QStringLiteral("1979"), QStringLiteral("--csv"), out },
            2, QStringLiteral("Ano inválido") },
        { "noOutput", { QStringLiteral("--mes"), QStringLiteral("6") }, 2, QStringLiteral("--pdf") },
        { "emptyBranchList", { QStringLiteral("--filiais"), QString(), QStringLiteral("--csv"), out }, 2,
            QStringLiteral("É necessário informar a filial!") },
        { "unknownBranch",
            { QStringLiteral("--filiais"), QStringLiteral("0,9"), QStringLiteral("--csv"), out }, 2,
            QStringLiteral("Filial (9) não cadastrada para empresa informada!") },
        { "branchNotANumber",
            { QStringLiteral("--filiais"), QStringLiteral("x"), QStringLiteral("--csv"), out }, 2,
            QStringLiteral("Filial (x) não cadastrada para empresa informada!") },
        { "companyNotPermitted",
            { QStringLiteral("--empresa"), QStringLiteral("77"), QStringLiteral("--csv"), out }, 2,
            QStringLiteral("77") },
        { "bothLevels",
            { QStringLiteral("--todos-niveis"), QStringLiteral("--sem-todos-niveis"), QStringLiteral("--csv"),
                out },
            2, QStringLiteral("--todos-niveis") },
        { "unknownReport",
            { QStringLiteral("--relatorio"), QStringLiteral("diario"), QStringLiteral("--csv"), out }, 2,
            QStringLiteral("Relatório inválido: \"diario\"") },
        { "monthlyByName",
            { QStringLiteral("--relatorio"), QStringLiteral("mensal"), QStringLiteral("--mes"),
                QStringLiteral("13"), QStringLiteral("--csv"), out },
            2, QStringLiteral("Mês inválido") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RunnerRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.status) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    // Run without a database or any other argument: the help must still end with status 0 and go
    // to standard output, not to the error stream.
    QProcess help;
    help.start(QStringLiteral(RUNNER), { QStringLiteral("--help") });
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(
        QString::fromUtf8(help.readAllStandardOutput()).contains(QStringLiteral("Emite o relatório")));
}

// The proof that a report never writes to its database: the file's checksum before and after.
// Generated files keep the rollback journal; a report used to switch them to WAL, which changes
// the header.
TEST_F(RunnerTest, ARunLeavesItsDatabaseByteForByte)
{
    const QString generated = m_dir.filePath(QStringLiteral("gerado.db"));
    // The macro carries a failure inside generate out to this test, which would otherwise go on
    // with no database.
    ASSERT_NO_FATAL_FAILURE(generate(generated, 60, 400, 1, 3));
    // Taken once, before both layouts, so the second run is compared with the original bytes too
    // and not with what the first one left.
    const QByteArray before = checksum(generated);
    // Read once, so both layouts ask for the same month even if the date changes between the runs.
    const QDate today = QDate::currentDate();
    for (const char *layout : { "movimento", "saldo" }) {
        SCOPED_TRACE(layout);
        const QString csv = m_dir.filePath(QStringLiteral("gerado-%1.csv").arg(QLatin1String(layout)));
        const RunnerRun result = runOn(generated,
            { QStringLiteral("--mes"), QString::number(today.month()), QStringLiteral("--ano"),
                QString::number(today.year()), QStringLiteral("--tipo"), QLatin1String(layout),
                QStringLiteral("--csv"), csv });
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // More than one newline means the heading and at least one row. A run that read nothing
        // would leave the file unchanged without proving anything.
        EXPECT_GT(contents(csv).count('\n'), 1);
        EXPECT_EQ(checksum(generated), before) << "the report run changed its database";
    }
    // The side files that SQLite keeps in WAL mode or during a write must not be left behind
    // either.
    EXPECT_FALSE(QFile::exists(generated + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(generated + QStringLiteral("-journal")));
}

// A file that is not this system's database is refused with a clear message, and neither it nor
// its folder changes: no tables added, no empty or missing file turned into a database.
TEST_F(RunnerTest, RefusesWhatIsNotItsDatabaseAndChangesNothing)
{
    // A folder of its own, so that the listings below show nothing but the files made here and
    // whatever a run might add.
    const QString folder = m_dir.filePath(QStringLiteral("alheios"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString foreign = folder + QStringLiteral("/notas.db");
    // A sound SQLite file with somebody else's table: it opens without error, so only a look at
    // its tables can reveal that it is foreign.
    execOn(foreign, QStringLiteral("create table NOTAS (ID integer primary key, TEXTO text)"));
    const QString empty = folder + QStringLiteral("/vazio.db");
    writeFile(empty, QByteArray());
    const QString text = folder + QStringLiteral("/texto.db");
    // The line is 31 bytes in UTF-8, so the file has 6200 bytes, well beyond the 100-byte header
    // of SQLite. It can be refused for what it holds, not for being too short.
    writeFile(text, QByteArray("isto não é um banco de dados\n").repeated(200));
    // Only a name: the file is never created, and the run must not create it.
    const QString missing = folder + QStringLiteral("/inexistente.db");
    const QString csv = m_dir.filePath(QStringLiteral("nada.csv"));
    const struct {
        const char *name;
        QString file;
        QString says;
    } cases[] = {
        { "sqliteFileOfAnotherProgram", foreign,
            QStringLiteral("não é um banco de dados deste sistema: faltam EMPRESA") },
        { "emptyFile", empty, QStringLiteral("está vazio") },
        { "textFile", text, QStringLiteral("não é um arquivo SQLite") },
        { "missingFile", missing, QStringLiteral("Banco de dados não encontrado") },
        { "folder", folder, QStringLiteral("não é um arquivo de banco de dados") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files, QDir::Name);
        // For the missing file and for the folder this is the marker "(unreadable)". Should the
        // run create a file at the missing path, the later reading would differ from it.
        const QByteArray before = contents(c.file);
        // The other arguments are those of a valid report, so the refusal can come only from the
        // database.
        const RunnerRun result = runOn(c.file, june2024(csv));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(c.says)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.file)) << result.err.toStdString();
        EXPECT_EQ(contents(c.file), before) << "the file was changed";
        // The comparison of names catches journals and new databases, which the comparison of
        // contents would not see.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), filesBefore) << "files appeared beside it";
        EXPECT_FALSE(QFile::exists(csv));
    }
}

// On read-only media (a CD, a read-only share) the report runs as anywhere else, also on a file
// that an older version left in WAL mode, and the files stay as they were.
TEST_F(RunnerTest, ReadsADatabaseOnReadOnlyMedia)
{
    // The reference: the same report from the ordinary, writable database.
    const QString expectedCsv = m_dir.filePath(QStringLiteral("gravavel.csv"));
    ASSERT_EQ(run(june2024(expectedCsv)).exitCode, 0);
    const QString media = m_dir.filePath(QStringLiteral("midia"));
    ASSERT_TRUE(QDir().mkpath(media));
    const QString rollback = media + QStringLiteral("/livros.db");
    const QString wal = media + QStringLiteral("/livros-wal.db");
    ASSERT_TRUE(QFile::copy(path(), rollback));
    ASSERT_TRUE(QFile::copy(path(), wal));
    // The journal mode is stored in the file itself, so the copy is still in WAL mode when the
    // runner opens it.
    execOn(wal, QStringLiteral("PRAGMA journal_mode = WAL"));
    // Byte 18 of the SQLite header is the write version of the file format: 1 for a rollback
    // journal, 2 for WAL.
    ASSERT_EQ(contents(wal).at(18), 2) << "the copy is not in WAL mode";
    QString whyNot;
    // Mounted only after the copies and the change of mode, which need to write in the folder.
    const std::unique_ptr<MountedFolder> readOnly
        = MountedFolder::make(MountedFolder::Kind::ReadOnly, media, &whyNot);
    // Where the mount cannot be made the test is skipped, with the reason that make left in
    // whyNot.
    if (!readOnly)
        GTEST_SKIP() << whyNot.toStdString();
    for (const QString &database : { rollback, wal }) {
        SCOPED_TRACE(database.toStdString());
        const QByteArray before = checksum(database);
        // Written outside the read-only folder. The two names stay apart: "livros.db" gives
        // "livros.csv" and "livros-wal.db" gives "livros-wal.csv".
        const QString csv = m_dir.filePath(QFileInfo(database).baseName() + QStringLiteral(".csv"));
        const RunnerRun result = runOn(database, june2024(csv));
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(contents(csv), contents(expectedCsv));
        EXPECT_EQ(checksum(database), before);
    }
}

// A database in WAL mode that no program has open (an older version's, another program's) is read
// without a file appearing beside it and stays byte for byte. One that a writer holds open, with
// committed changes still only in its WAL, is read with those changes, at each of several commits,
// and its file stays as the writer left it.
TEST_F(RunnerTest, AWalDatabaseIsReadWithoutFilesBesideItAndWithWhatItsWalHolds)
{
    const QString folder = m_dir.filePath(QStringLiteral("wal"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString wal = folder + QStringLiteral("/livros.db");
    ASSERT_TRUE(QFile::copy(path(), wal));
    execOn(wal, QStringLiteral("PRAGMA journal_mode = WAL"));
    // Bytes 18 and 19 of the header are the write and the read version of the format; both are 2
    // in WAL mode.
    ASSERT_EQ(contents(wal).mid(18, 2), QByteArray("\x02\x02", 2)) << "the copy is not in WAL mode";
    // execOn closed the only connection, so its side files are gone and the database stands alone,
    // as the first half of the test requires.
    ASSERT_EQ(
        QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("livros.db") });
    // Hidden files are included, and sorting by name gives the same order each time, so two
    // listings can be compared directly.
    const auto listing = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); };

    for (const char *layout : { "movimento", "saldo" }) {
        SCOPED_TRACE(layout);
        const QString expectedCsv = m_dir.filePath(QStringLiteral("esperado.csv"));
        const QString csv = m_dir.filePath(QStringLiteral("wal.csv"));
        // The expected report comes from the fixture's own database, which holds the same ledger,
        // and in the same layout as the run being judged.
        QStringList arguments
            = june2024(expectedCsv) + QStringList { QStringLiteral("--tipo"), QLatin1String(layout) };
        ASSERT_EQ(run(arguments).exitCode, 0);
        const QByteArray before = checksum(wal);
        arguments = june2024(csv) + QStringList { QStringLiteral("--tipo"), QLatin1String(layout) };
        const RunnerRun result = runOn(wal, arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(contents(csv), contents(expectedCsv));
        EXPECT_EQ(checksum(wal), before);
        EXPECT_EQ(listing(), QStringList { QStringLiteral("livros.db") });
    }

    // From here on a writer keeps the database open through the SQLite library itself, so its WAL
    // stays alive while the runner reads.
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(wal).constData(), &writer), SQLITE_OK);
    // Zero turns automatic checkpoints off, so committed changes stay in the WAL and are not
    // copied to the main file between the runs.
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    // Two commits, each followed by a report, show that the reader follows the WAL as it grows and
    // does not settle for its first state.
    for (const char *mark : { "(primeira alteração)", "(segunda alteração)" }) {
        SCOPED_TRACE(mark);
        // The marks pile up: after the second pass a description ends in both. Each pass looks for
        // the mark it has just added.
        const QByteArray update
            = QByteArray("UPDATE CONTA_CONTABIL SET DESCRICAO = DESCRICAO || ' ") + mark + "'";
        ASSERT_EQ(sqlite3_exec(writer, update.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(writer);
        // Shows that the change really is in the WAL; without it the test could pass on a database
        // that keeps everything in the main file.
        ASSERT_GT(QFileInfo(wal + QStringLiteral("-wal")).size(), 0);
        // The snapshots are taken after the commit and just before the run, so a difference found
        // later comes from the reader and not from the writer.
        const QByteArray before = checksum(wal);
        const QByteArray walBefore = checksum(wal + QStringLiteral("-wal"));
        const QStringList filesBefore = listing();
        const QString csv = m_dir.filePath(QStringLiteral("wal-vivo.csv"));
        const RunnerRun result = runOn(wal, june2024(csv));
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The new text is in the WAL and not yet in the main file, so a reader that ignored the
        // WAL would print the old descriptions.
        EXPECT_TRUE(read(csv).contains(QString::fromUtf8(mark))) << read(csv).toStdString();
        EXPECT_EQ(checksum(wal), before);
        EXPECT_EQ(checksum(wal + QStringLiteral("-wal")), walBefore);
        // Compared with the listing before the run, not with a single name, because the writer's
        // own side files belong there now.
        EXPECT_EQ(listing(), filesBefore);
    }
    // Only after the loop: closing the last connection would move the WAL into the main file and
    // delete it.
    sqlite3_close(writer);
}

// Every message is the program's own, in Portuguese; nothing from Qt or a library reaches the
// terminal on a normal run, even without a runtime folder in the environment.
// Qt's own texts for a system's reason ("Permission denied") come out in Portuguese too, whatever
// the environment's locale says.
TEST_F(RunnerTest, SystemReasonsArePortugueseUnderTheCLocale)
{
    QTemporaryDir folder; // one that anybody may enter
    // QTemporaryDir gives access to its owner alone. The program may run below as another user,
    // who must get through the folder for the refusal to come from the file itself.
    ASSERT_TRUE(QFile::setPermissions(folder.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const QString unreadable = folder.filePath(QStringLiteral("ilegivel.db"));
    ASSERT_TRUE(QFile::copy(path(), unreadable));
    // An empty set of permissions: not even the owner may read the file.
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
    QString program = QStringLiteral(RUNNER);
    QStringList arguments = { QStringLiteral("--db"), unreadable, QStringLiteral("--empresa"),
        QStringLiteral("1"), QStringLiteral("--csv"), folder.filePath(QStringLiteral("saida.csv")) };
    // Permission bits do not hold root back, so under root the open would succeed and there would
    // be no message to check.
    if (::geteuid() == 0) {
        // Root reads any file: the program runs as nobody.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        ASSERT_FALSE(setpriv.isEmpty());
        // The real program and its arguments become arguments of setpriv, which drops user, group
        // and extra groups before launching it. This has to be built before program is replaced
        // below.
        arguments = QStringList { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
            QStringLiteral("--clear-groups"), program }
            + arguments;
        program = setpriv;
    }
    // Without these variables nothing in the environment asks for Portuguese, so the translated
    // reason can only come from the program's own choice.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *variable : { "XDG_RUNTIME_DIR", "LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE" })
        bare.remove(QLatin1String(variable));
    const RunnerRun result = runProgram(program, arguments, bare);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("Permissão negada"))) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("Permission denied"))) << result.err.toStdString();
}

TEST_F(RunnerTest, SpeaksPortugueseAndNothingElse)
{
    // Mistakes on the command line, each with the exact start of its message. With "--bogus=1" the
    // message names the option without its value.
    const struct {
        const char *name;
        QStringList arguments;
        QString says;
    } mistakes[] = {
        { "unknownOption", { QStringLiteral("--bogus") },
            QStringLiteral("Opção desconhecida: \"--bogus\".") },
        { "unknownOptionWithValue", { QStringLiteral("--bogus=1") },
            QStringLiteral("Opção desconhecida: \"--bogus\".") },
        { "missingValue", { QStringLiteral("--csv"), QStringLiteral("x.csv"), QStringLiteral("--mes") },
            QStringLiteral("Falta o valor da opção \"--mes\".") },
        { "valueForAFlag", { QStringLiteral("--contas-inativas=sim") },
            QStringLiteral("A opção \"--contas-inativas\" não aceita valor.") },
    };
    for (const auto &c : mistakes) {
        SCOPED_TRACE(c.name);
        const RunnerRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        // The message must open the output, so a library's warning printed before it would fail
        // the test.
        EXPECT_TRUE(result.err.startsWith(c.says)) << result.err.toStdString();
        // Words from Qt's own English parser messages, which must not show through.
        EXPECT_FALSE(
            result.err.contains(QStringLiteral("Unknown")) || result.err.contains(QStringLiteral("Missing")))
            << result.err.toStdString();
    }

    // The platform setting goes too, so the program has to manage without a display being
    // configured for it, also for the PDF.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *variable :
        { "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE" })
        bare.remove(QLatin1String(variable));
    for (const char *format : { "--csv", "--pdf", "--xlsx" }) {
        SCOPED_TRACE(format);
        // Dropping the two dashes turns the option into the extension: "--csv" gives
        // "silencio.csv".
        const QString out = m_dir.filePath(QStringLiteral("silencio.") + QLatin1String(format).mid(2));
        const RunnerRun result = runProgram(QStringLiteral(RUNNER),
            { QStringLiteral("--db"), path(), QStringLiteral("--empresa"), QStringLiteral("1"),
                QStringLiteral("--mes"), QStringLiteral("6"), QStringLiteral("--ano"), QStringLiteral("2024"),
                QLatin1String(format), out },
            bare);
        EXPECT_EQ(result.exitCode, 0);
        // Completely empty, not merely free of known errors: any warning from a library counts as
        // a failure.
        EXPECT_EQ(result.err, QString());
    }
}

// Progress goes to a terminal only: a pipe gets the path on stdout and nothing on stderr; under a
// terminal each output shows the queries and then its rows or pages, and the line is cleared
// before the path is printed.
TEST_F(RunnerTest, APipeStaysQuietAndATerminalSeesProgress)
{
    // Each output format has its own wording for progress. The texts stop where the counts begin,
    // except for the PDF, whose first page is certain.
    const struct {
        const char *option;
        const char *file;
        QString progress;
    } cases[] = {
        { "--csv", "mov.csv", QStringLiteral("Gravando o CSV: linha ") },
        { "--xlsx", "mov.xlsx", QStringLiteral("Gravando a planilha: linha ") },
        { "--pdf", "mov.pdf", QStringLiteral("Gerando o PDF: página 1") },
    };
    const bool haveScript = !QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        const QString out = m_dir.filePath(QString::fromLatin1(c.file));
        QStringList arguments { QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"),
            QStringLiteral("6"), QStringLiteral("--ano"), QStringLiteral("2024"),
            QString::fromLatin1(c.option), out };
        // runProgram reads the output through pipes, so this run has no terminal.
        const RunnerRun piped = run(arguments);
        ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
        EXPECT_EQ(piped.err, QString());
        EXPECT_EQ(piped.out.trimmed(), out);
        if (!haveScript)
            continue;
        // run added the database to its own copy of the list; here the whole command line is built
        // by hand and needs it as well, again in reverse order.
        arguments.prepend(path());
        arguments.prepend(QStringLiteral("--db"));
        QStringList quoted;
        // The command passes through a shell, and the single quotes keep a path with spaces in one
        // piece.
        for (const QString &argument : std::as_const(arguments))
            quoted << QLatin1Char('\'') + argument + QLatin1Char('\'');
        const QString command
            = QStringLiteral("'%1' %2").arg(QStringLiteral(RUNNER), quoted.join(QLatin1Char(' ')));
        // script gives the program a pseudo-terminal. Its options keep it quiet, hand on the
        // program's exit status and name the command; the recording goes to /dev/null. Both
        // streams of the program reach the same terminal, so the progress appears in out.
        const RunnerRun terminal = runProgram(
            QStringLiteral("script"), { QStringLiteral("-qec"), command, QStringLiteral("/dev/null") });
        EXPECT_EQ(terminal.exitCode, 0) << terminal.out.toStdString();
        EXPECT_TRUE(terminal.out.contains(QStringLiteral("Consultando o banco de dados...")))
            << terminal.out.toStdString();
        EXPECT_TRUE(terminal.out.contains(c.progress)) << terminal.out.toStdString();
        // The progress line is erased, then the path stands on a line of its own.
        EXPECT_TRUE(terminal.out.contains(QStringLiteral("\r\033[K") + out + QStringLiteral("\r\n")))
            << terminal.out.toStdString();
    }
    // Placed after the loop so that the piped half has been checked for every format before the
    // test is marked as skipped.
    if (!haveScript)
        GTEST_SKIP() << "no script(1) to give the program a terminal";
}

// Ctrl+C at any moment of a long run, in every format: the run stops, says so with status 130,
// and the target keeps its old bytes with no temporary left beside it. A run the interrupt comes
// too late for ends whole. The moments fall between the program's start-up (timed on a run that
// stops at a bad option) and the end of a whole run of the same format, so the interrupt lands
// inside the run however fast the machine.
TEST_F(RunnerTest, AnInterruptKeepsTheOldFileAndLeavesNoTemporary)
{
    const QString generated = m_dir.filePath(QStringLiteral("grande.db"));
    // Large enough for a run to last, so that there is time to interrupt it.
    ASSERT_NO_FATAL_FAILURE(generate(generated, 20000, 200000, 2, 14));
    // Holds the report alone, without the database, so the listing below can demand exactly one
    // file.
    QTemporaryDir outputs;
    ASSERT_TRUE(outputs.isValid());
    const QByteArray old("conteúdo anterior");
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(runProgram(QStringLiteral(RUNNER), { QStringLiteral("--desconhecida") }).exitCode, 2);
    const qint64 startUp = clock.elapsed();
    for (const char *format : { "pdf", "xlsx", "csv" }) {
        const QString target = outputs.filePath(QStringLiteral("relatorio.") + QLatin1String(format));
        const QStringList arguments { QStringLiteral("--db"), generated,
            QStringLiteral("--mostrar-sem-movimento"), QStringLiteral("--") + QLatin1String(format), target };
        clock.restart();
        // An undisturbed run of the same format, to measure how long a whole one takes. Its result
        // is removed before the interrupted runs start.
        ASSERT_EQ(runProgram(QStringLiteral(RUNNER), arguments).exitCode, 0);
        const qint64 whole = clock.elapsed();
        QFile::remove(target);
        int interrupted = 0;
        for (const double fraction : { 0.3, 0.6 }) {
            // With 200 ms of start-up and 1200 ms for a whole run, the delays are 500 and 800 ms.
            // The maximum with 0 covers a whole run that was measured shorter than the start-up,
            // which would otherwise move the moment before it.
            const int delay = int(double(startUp) + double(std::max<qint64>(whole - startUp, 0)) * fraction);
            SCOPED_TRACE(
                std::string(format) + " after " + std::to_string(delay) + " ms of " + std::to_string(whole));
            // Written anew for each moment, because the previous pass removed the target.
            writeFile(target, old);
            QProcess process;
            process.start(QStringLiteral(RUNNER), arguments);
            // The process must have started before processId gives a number worth signalling.
            ASSERT_TRUE(process.waitForStarted());
            // The wait serves as the delay. If the program ends within it the result is true and
            // no signal is sent.
            if (!process.waitForFinished(delay))
                ::kill(pid_t(process.processId()), SIGINT);
            // The run may end on its own between the wait and the signal.
            if (process.state() != QProcess::NotRunning)
                ASSERT_TRUE(process.waitForFinished(120000));
            // The program must handle the signal and leave by itself; dying from it would give no
            // message and no clean-up.
            ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "killed by the signal";
            const QString err = QString::fromUtf8(process.readAllStandardError());
            // 130 is 128 plus 2, the number of SIGINT, the usual status for a program stopped by
            // Ctrl+C.
            if (process.exitCode() == 130) {
                ++interrupted;
                EXPECT_EQ(err, QStringLiteral("Interrompido: nenhum arquivo foi gravado.\n"));
                EXPECT_EQ(contents(target), old);
            } else {
                ASSERT_EQ(process.exitCode(), 0) << err.toStdString();
                // The old content has 18 bytes, so a size above 1000 shows that a real report
                // replaced it.
                EXPECT_GT(contents(target).size(), 1000);
            }
            // Hidden and system entries are included, so a temporary would be seen under any name.
            // The target itself must be there in both outcomes.
            EXPECT_EQ(QDir(outputs.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                QStringList { QStringLiteral("relatorio.") + QLatin1String(format) });
            QFile::remove(target);
        }
        // One of the two moments has to hit. If both runs had ended whole, the checks for an
        // interrupted run would never have been made.
        EXPECT_GT(interrupted, 0) << format << ": no run was interrupted";
    }
}

// A full disk under the workbook: the library's own "[ERROR]" lines stay off the terminal and the
// user reads one message of ours, naming the file.
TEST_F(RunnerTest, WorkbookLibraryOutputBecomesOneMessage)
{
    const QString full = m_dir.filePath(QStringLiteral("cheio"));
    ASSERT_TRUE(QDir().mkpath(full));
    QString whyNot;
    // A small file system of its own, so it can be filled without touching the disk of the
    // machine.
    const std::unique_ptr<MountedFolder> tiny
        = MountedFolder::make(MountedFolder::Kind::Tiny16k, full, &whyNot);
    if (!tiny)
        GTEST_SKIP() << whyNot.toStdString();
    {
        // Not a byte left: the workbook fails however small it is.
        QFile filler(full + QStringLiteral("/enchimento"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers, so a write can seem to succeed on a full disk; the flush after each block
        // brings the failure out and ends the loop.
        while (filler.write(block) == block.size() && filler.flush()) { }
    }
    const QString xlsx = full + QStringLiteral("/relatorio.xlsx");
    const RunnerRun result = run({ QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"),
        QStringLiteral("6"), QStringLiteral("--ano"), QStringLiteral("2024"),
        QStringLiteral("--mostrar-sem-movimento"), QStringLiteral("--xlsx"), xlsx });
    EXPECT_EQ(result.exitCode, 1);
    // A single line remains after trimming, so any extra line from the library would raise the
    // count.
    const QStringList lines = result.err.trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 1) << result.err.toStdString();
    EXPECT_TRUE(
        lines.first().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(xlsx)))
        << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("[ERROR]"))) << result.err.toStdString();
    // Nothing may remain under the report's name, not even an empty or partial file.
    EXPECT_FALSE(QFile::exists(xlsx));
}

} // namespace

} // namespace mc::test
