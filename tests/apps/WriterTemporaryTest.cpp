// The temporary files the programs write their outputs in, through the real programs: two
// importers creating the same database at once, writers killed at several moments, and a live
// writer's temporary while another run cleans its folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// What one finished program leaves behind. exitCode is -1 when the program crashed or was killed,
// so a check for 0 fails on those ends too, and the tests print err as the explanation.
struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

ProgramRun finish(QProcess &process)
{
    // Waits up to five minutes (the argument is in milliseconds). A timeout is recorded as a
    // failure but does not stop the test, since ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(process.waitForFinished(300000));
    // exitCode() means nothing after a crash, so the exit status is asked first and -1 stands in
    // for it.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

// start() returns at once; finish does the waiting, so the process object lives until its output
// has been read.
ProgramRun runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return finish(process);
}

// The temporaries in folder: ".mc-" and eight letters or digits.
QStringList temporaries(const QString &folder)
{
    // Anchored at both ends, so a side file, whose name goes on after the eight characters, is not
    // counted as a temporary. QDir::Hidden is needed because the names begin with a dot.
    static const QRegularExpression name(QStringLiteral("^\\.mc-[A-Za-z0-9]{8}$"));
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(name);
}

// The temporaries with the side files SQLite may have left beside them.
QStringList leftovers(const QString &folder)
{
    // Only the prefix is matched, and any kind of entry is listed, so an empty result means that
    // neither a temporary nor anything named after one is left.
    static const QRegularExpression name(QStringLiteral("^\\.mc-"));
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System).filter(name);
}

// -1 when the file cannot be examined, for example because it was renamed or removed after the
// folder was listed. That is below every minimum given to awaitTemporary, so such a file is passed
// over.
qint64 sizeOf(const QString &file)
{
    struct stat status { };
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? qint64(status.st_size) : -1;
}

// Identifies the file itself and not just its name. A path that is gone gives 0, which differs
// from the number recorded while the file was there.
ino_t inodeOf(const QString &file)
{
    struct stat status { };
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : 0;
}

// Waits while process runs until folder holds a temporary of at least minimum bytes; its name, or
// empty when the process ended first.
QString awaitTemporary(QProcess &process, const QString &folder, qint64 minimum)
{
    // Right after start() the state may still be Starting, and the loop below would then end
    // before its first look at the folder.
    process.waitForStarted();
    while (process.state() == QProcess::Running) {
        for (const QString &name : temporaries(folder)) {
            // A minimum of 0 accepts the file as soon as it exists, even empty; 1 waits for its
            // first byte, and 65536 for its first 64 KiB.
            if (sizeOf(folder + QLatin1Char('/') + name) >= minimum)
                return name;
        }
        // Paces the polling at about five milliseconds and also lets the QProcess notice that its
        // program ended: no event loop runs here, so without this call the state would stay
        // Running.
        process.waitForFinished(5);
    }
    return QString();
}

// Runs a query that gives one number and returns it, or -1 when opening, preparing or stepping
// fails. Opening read-only keeps a missing database from being created by the check itself.
qint64 countOf(const QString &database, const char *sql)
{
    sqlite3 *db = nullptr;
    qint64 count = -1;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        // The statement has to go before the connection, because sqlite3_close refuses to close
        // while one is open. Finalizing the null pointer left by a failed prepare does nothing.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// Counts the lines of the book that begin with |I200|; the tests expect one row of
// LANCAMENTO_CONTABIL for each. The line break in the pattern keeps the same text inside a line
// from counting. An unreadable book gives -1.
qint64 entriesIn(const QString &book)
{
    QFile file(book);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count("\n|I200|") : -1;
}

// Gives each test a temporary directory of its own and makes the inputs in it with the generator
// program. GENERATOR, IMPORTER and RUNNER must be defined as string literals when this is
// compiled, since QStringLiteral takes nothing else.
class WriterTemporaryTest : public ::testing::Test {
protected:
    // An ECD book of the given year written by the generator.
    QString book(int year, int accounts, int lines)
    {
        // The year alone makes the name, 2023 giving livro-2023.txt, so two books of one test need
        // different years or the second takes the path of the first.
        const QString file = m_dir.filePath(QStringLiteral("livro-%1.txt").arg(year));
        const ProgramRun run = runProgram(QStringLiteral(GENERATOR),
            { QStringLiteral("--ecd"), QStringLiteral("--saida"), file, QStringLiteral("--ano"),
                QString::number(year), QStringLiteral("--contas"), QString::number(accounts),
                QStringLiteral("--linhas"), QString::number(lines) });
        // The path is returned even when the generator failed; the recorded failure with its error
        // text then explains the later ones.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return file;
    }
    // Without --ecd the generator's output serves as a database that the runner can read. It
    // always has two branches; accounts, lines and months set its size and so how long a report on
    // it takes.
    QString database(const QString &name, int accounts, int lines, int months)
    {
        const QString file = m_dir.filePath(name);
        const ProgramRun run = runProgram(QStringLiteral(GENERATOR),
            { QStringLiteral("--saida"), file, QStringLiteral("--contas"), QString::number(accounts),
                QStringLiteral("--linhas"), QString::number(lines), QStringLiteral("--filiais"),
                QStringLiteral("2"), QStringLiteral("--meses"), QString::number(months) });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return file;
    }
    QStringList reportArguments(const QString &database, const char *format, const QString &target) const
    {
        // The format becomes the option that carries the target: "pdf" gives --pdf followed by the
        // path.
        return { QStringLiteral("--db"), database, QStringLiteral("--mostrar-sem-movimento"),
            QStringLiteral("--") + QLatin1String(format), target };
    }
    // The outputs get a folder apart from the books and source databases, so the checks on
    // leftovers see only what the programs under test wrote. mkpath also succeeds when the folder
    // is already there.
    QString folder(const QString &name)
    {
        const QString made = m_dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(made));
        return made;
    }

    // Removed with all its content when the fixture is destroyed, which happens after each test.
    QTemporaryDir m_dir;
};

// Both importers say they imported, and both books are in the one database: the one that finds
// the name taken when its new file is done reads its book again into the other's database.
TEST_F(WriterTemporaryTest, TwoImportersCreatingTheSameDatabaseBothLandTheirBooks)
{
    const QString first = book(2023, 300, 30000);
    const QString second = book(2024, 300, 30000);
    const qint64 expected = entriesIn(first) + entriesIn(second);
    // Without these two checks, books with no entries or unreadable ones would give a meaningless
    // expected sum, and the comparison below would prove nothing.
    ASSERT_GT(entriesIn(first), 0);
    ASSERT_GT(entriesIn(second), 0);
    const QString outputs = folder(QStringLiteral("bancos"));
    // How the two importers interleave depends on scheduling, so the race is run six times. Each
    // attempt has a new target name, because the database must not exist when the importers start.
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const QString target = outputs + QStringLiteral("/livros-%1.db").arg(attempt);
        QProcess one;
        QProcess other;
        // Both are started before either is waited for; waiting in between would run them one
        // after the other and there would be no race.
        one.start(QStringLiteral(IMPORTER), { QStringLiteral("--db"), target, first });
        other.start(QStringLiteral(IMPORTER), { QStringLiteral("--db"), target, second });
        const ProgramRun oneRun = finish(one);
        const ProgramRun otherRun = finish(other);
        EXPECT_EQ(oneRun.exitCode, 0) << oneRun.err.toStdString();
        EXPECT_EQ(otherRun.exitCode, 0) << otherRun.err.toStdString();
        // If one importer had replaced the other's database, only the entries of one book would be
        // counted here.
        EXPECT_EQ(countOf(target, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL"), expected);
        EXPECT_EQ(leftovers(outputs), QStringList());
    }
}

// A killed runner leaves its partial temporary beside the target, which keeps its old bytes; the
// next program that writes into the folder (here the importer) removes it. At several moments of
// the PDF's writing.
TEST_F(WriterTemporaryTest, AKilledRunnersTemporaryIsRemovedByTheNextRun)
{
    const QString big = database(QStringLiteral("grande.db"), 6000, 60000, 14);
    const QString smallBook = book(2024, 20, 50);
    const QString outputs = folder(QStringLiteral("saida"));
    const QString target = outputs + QStringLiteral("/relatorio.pdf");
    // An undisturbed run first, to learn the size of the complete PDF. The moments of the kills
    // are taken from it: for 10,000,000 bytes they are 0, 65,536, 5,000,000 and 9,000,000.
    ASSERT_EQ(runProgram(QStringLiteral(RUNNER), reportArguments(big, "pdf", target)).exitCode, 0);
    const qint64 whole = sizeOf(target);
    const QByteArray old = "o relatório anterior";
    int killed = 0;
    for (const qint64 moment : { qint64(0), qint64(64 * 1024), whole / 2, whole * 9 / 10 }) {
        SCOPED_TRACE("killed at " + std::to_string(moment) + " bytes of " + std::to_string(whole));
        // The old content is written anew in each round, so what the target holds at the check
        // does not depend on the rounds before.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(old);
        file.close();
        QProcess runner;
        runner.start(QStringLiteral(RUNNER), reportArguments(big, "pdf", target));
        const QString temporary = awaitTemporary(runner, outputs, moment);
        if (temporary.isEmpty()) {
            finish(runner);
            continue;
        }
        // On Unix this is SIGKILL, which gives the runner no chance to tidy up. The wait that
        // follows makes sure the process is gone, and its lock with it, before the next program
        // looks at the folder.
        runner.kill();
        runner.waitForFinished();
        ++killed;
        EXPECT_EQ(temporaries(outputs), QStringList { temporary });
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old);
        // The number of the kill is part of the name, so the importer creates a new database in
        // each round and does not add the book to an earlier one.
        const ProgramRun next = runProgram(QStringLiteral(IMPORTER),
            { QStringLiteral("--db"), outputs + QStringLiteral("/novo-%1.db").arg(killed), smallBook });
        EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
        EXPECT_EQ(leftovers(outputs), QStringList());
    }
    // Counts the rounds that really ended in a kill; without it the test could pass with the
    // checks in the loop never reached.
    EXPECT_GE(killed, 3) << "the kills did not land while the PDF was written";
}

// A killed importer leaves the new database's temporary and no database; the next program that
// writes into the folder (here the runner) removes it, and a new import then works. At several
// moments of the loading.
TEST_F(WriterTemporaryTest, AKilledImportersTemporaryIsRemovedByTheNextRun)
{
    const QString bigBook = book(2024, 2000, 200000);
    const QString small = database(QStringLiteral("pequeno.db"), 20, 50, 2);
    const QString outputs = folder(QStringLiteral("bancos"));
    const QString target = outputs + QStringLiteral("/livros.db");
    // An undisturbed import first, to learn the size of the complete database for the half-way
    // kill.
    ASSERT_EQ(runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), target, bigBook }).exitCode, 0);
    const qint64 whole = sizeOf(target);
    // The kills are about creating a database, so the one just measured must not be there when the
    // next import starts.
    ASSERT_TRUE(QFile::remove(target));
    int killed = 0;
    for (const qint64 moment : { qint64(0), qint64(1), whole / 2 }) {
        SCOPED_TRACE("killed at " + std::to_string(moment) + " bytes of " + std::to_string(whole));
        QProcess importer;
        importer.start(QStringLiteral(IMPORTER), { QStringLiteral("--db"), target, bigBook });
        const QString temporary = awaitTemporary(importer, outputs, moment);
        if (temporary.isEmpty()) {
            finish(importer);
            QFile::remove(target);
            continue;
        }
        importer.kill();
        importer.waitForFinished();
        ++killed;
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(temporaries(outputs), QStringList { temporary });
        // The small database lies outside the folder of the outputs; only the report is written
        // there, and that is what makes the runner clean it.
        const QString report = outputs + QStringLiteral("/relatorio-%1.csv").arg(killed);
        const ProgramRun next = runProgram(QStringLiteral(RUNNER), reportArguments(small, "csv", report));
        EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
        EXPECT_EQ(leftovers(outputs), QStringList());
    }
    EXPECT_GE(killed, 2) << "the kills did not land while the database was loaded";
    // The target is absent after the kills, so this import starts from nothing and has to land
    // every entry of the book.
    const ProgramRun again
        = runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), target, bigBook });
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(countOf(target, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL"), entriesIn(bigBook));
}

// While a writer is at work, other runs writing into the same folder clean it: the live writer's
// temporary (it holds its lock) stays the same file, and the writer ends whole.
TEST_F(WriterTemporaryTest, ALiveWritersTemporarySurvivesTheCleaningOfOtherRuns)
{
    const QString big = database(QStringLiteral("grande.db"), 6000, 60000, 14);
    const QString bigBook = book(2024, 2000, 200000);
    const QString smallBook = book(2023, 20, 50);
    const QString small = database(QStringLiteral("pequeno.db"), 20, 50, 2);
    const QString outputs = folder(QStringLiteral("saida"));
    const QString pdf = outputs + QStringLiteral("/relatorio.pdf");
    const QString imported = outputs + QStringLiteral("/livros.db");
    const struct {
        const char *name;
        QString program;
        QStringList arguments;
        QString output;
    } writers[] = {
        { "runner", QStringLiteral(RUNNER), reportArguments(big, "pdf", pdf), pdf },
        { "importer", QStringLiteral(IMPORTER), { QStringLiteral("--db"), imported, bigBook }, imported },
    };
    for (const auto &writer : writers) {
        int overlapped = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            SCOPED_TRACE(std::string(writer.name) + " attempt " + std::to_string(attempt));
            // Takes away the output of the attempt before, so that the importer creates its
            // database again through a temporary. On the first attempt there is nothing to remove,
            // which does no harm.
            QFile::remove(writer.output);
            QProcess live;
            live.start(writer.program, writer.arguments);
            // The minimum of 0 catches the temporary at its first appearance, which leaves the
            // other two runs the most time while the writer is still working.
            const QString temporary = awaitTemporary(live, outputs, 0);
            ASSERT_FALSE(temporary.isEmpty()) << "the writer ended before its temporary was seen";
            const QString path = outputs + QLatin1Char('/') + temporary;
            // Taken before the other programs start, as the identity to compare with once they
            // have ended.
            const ino_t inode = inodeOf(path);
            // Writer and attempt are both in the name, as in outro-runner-0, so the other runs
            // also create new files each time.
            const QString other
                = outputs + QStringLiteral("/outro-%1-%2").arg(QLatin1String(writer.name)).arg(attempt);
            const ProgramRun report = runProgram(
                QStringLiteral(RUNNER), reportArguments(small, "csv", other + QStringLiteral(".csv")));
            EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
            const ProgramRun import = runProgram(QStringLiteral(IMPORTER),
                { QStringLiteral("--db"), other + QStringLiteral(".db"), smallBook });
            EXPECT_EQ(import.exitCode, 0) << import.err.toStdString();
            // Only a writer still at work proves anything.
            if (live.state() == QProcess::Running) {
                ++overlapped;
                EXPECT_EQ(inodeOf(path), inode) << "the live writer's temporary was removed";
            }
            const ProgramRun ended = finish(live);
            EXPECT_EQ(ended.exitCode, 0) << ended.err.toStdString();
            EXPECT_EQ(leftovers(outputs), QStringList());
            // The output tells which writer ran: a PDF is known by its opening characters, a
            // database by holding all the entries of the book.
            if (writer.output == pdf) {
                QFile file(pdf);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_TRUE(file.read(5).startsWith("%PDF"));
            } else {
                EXPECT_EQ(countOf(imported, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL"), entriesIn(bigBook));
            }
        }
        EXPECT_GT(overlapped, 0) << writer.name << ": the writer never outlasted the other runs";
    }
}

} // namespace
