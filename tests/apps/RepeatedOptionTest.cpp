// An option given twice is refused by every program, whichever form each occurrence takes
// (--name value, --name=value, -name value): a parser would silently keep the last value, and
// "--mes 6 ... --mes 7" would run July.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One command line that repeats an option. The option field holds the double-dash name without a
// value, even where the arguments spell it "-ano" or "--ano=2023", because that is how the message
// is expected to name it.
struct Case {
    const char *name;
    const char *program;
    QStringList arguments;
    QString option; // as the message names it
};

TEST(RepeatedOption, EveryProgramRefusesAnOptionGivenTwice)
{
    // The folder starts empty and the test puts nothing in it. All database, book and output paths
    // in the rows lie inside it, so a file found there after a run was made by the program.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("livros.db"));
    const QString other = dir.filePath(QStringLiteral("outro.db"));
    const QString csv = dir.filePath(QStringLiteral("saida.csv"));
    const QString book = dir.filePath(QStringLiteral("ecd.txt"));
    // A complete runner command line to which most runner rows add their repetition. The database
    // it names does not exist, so a program that overlooked the repetition would have to go on to
    // a missing file, which the runner reports with status 1 and not the 2 expected here.
    const QStringList runner = { QStringLiteral("--db"), db, QStringLiteral("--csv"), csv };
    // The base list is taken by value, so each row gets its own extended copy and runner itself
    // stays unchanged for the next one.
    const auto with = [](QStringList base, const QStringList &more) { return base + more; };
    // The rows vary how the repetition is written. Equal values still count (company 1 and 1, or
    // the same CSV path twice), the two spellings may differ ("-ano 2024" then "--ano=2023"), and
    // a positional argument may stand between them, as the book does in one importer row. A new
    // option that takes a value needs a row here for its program.
    const std::vector<Case> cases = {
        { "runnerMonth", RUNNER,
            with(runner,
                { QStringLiteral("--mes"), QStringLiteral("6"), QStringLiteral("--mes"),
                    QStringLiteral("7") }),
            QStringLiteral("--mes") },
        { "runnerYearInThreeForms", RUNNER,
            with(runner, { QStringLiteral("-ano"), QStringLiteral("2024"), QStringLiteral("--ano=2023") }),
            QStringLiteral("--ano") },
        { "runnerDatabase", RUNNER, with(runner, { QStringLiteral("--db=") + other }),
            QStringLiteral("--db") },
        { "runnerCompany", RUNNER,
            with(runner,
                { QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--empresa"),
                    QStringLiteral("1") }),
            QStringLiteral("--empresa") },
        { "runnerBranches", RUNNER,
            with(runner, { QStringLiteral("--filiais=0"), QStringLiteral("--filiais=1") }),
            QStringLiteral("--filiais") },
        { "runnerLayout", RUNNER,
            with(runner,
                { QStringLiteral("--tipo"), QStringLiteral("saldo"), QStringLiteral("--tipo"),
                    QStringLiteral("movimento") }),
            QStringLiteral("--tipo") },
        { "runnerLevel", RUNNER,
            with(runner,
                { QStringLiteral("--nivel"), QStringLiteral("2"), QStringLiteral("--nivel"),
                    QStringLiteral("3") }),
            QStringLiteral("--nivel") },
        { "runnerPrefix", RUNNER,
            with(runner,
                { QStringLiteral("--classificacao"), QStringLiteral("1"), QStringLiteral("--classificacao"),
                    QStringLiteral("2") }),
            QStringLiteral("--classificacao") },
        { "runnerSameOutputTwice", RUNNER, with(runner, { QStringLiteral("--csv"), csv }),
            QStringLiteral("--csv") },
        { "runnerPdf", RUNNER,
            { QStringLiteral("--db"), db, QStringLiteral("--pdf"), csv, QStringLiteral("--pdf"), csv },
            QStringLiteral("--pdf") },
        { "importerDatabase", IMPORTER, { QStringLiteral("--db"), db, QStringLiteral("--db"), other, book },
            QStringLiteral("--db") },
        { "importerDatabaseAfterTheBook", IMPORTER,
            { QStringLiteral("--db=") + db, book, QStringLiteral("--db=") + other }, QStringLiteral("--db") },
        { "generatorOutput", GENERATOR, { QStringLiteral("--saida"), db, QStringLiteral("--saida"), other },
            QStringLiteral("--saida") },
        { "generatorAccounts", GENERATOR,
            { QStringLiteral("--saida"), db, QStringLiteral("--contas"), QStringLiteral("10"),
                QStringLiteral("--contas=20") },
            QStringLiteral("--contas") },
        { "generatorLines", GENERATOR,
            { QStringLiteral("--saida"), db, QStringLiteral("--linhas=10"), QStringLiteral("--linhas=20") },
            QStringLiteral("--linhas") },
        { "generatorBranches", GENERATOR,
            { QStringLiteral("--saida"), db, QStringLiteral("--filiais"), QStringLiteral("1"),
                QStringLiteral("--filiais"), QStringLiteral("2") },
            QStringLiteral("--filiais") },
        { "generatorMonths", GENERATOR,
            { QStringLiteral("--saida"), db, QStringLiteral("--meses"), QStringLiteral("1"),
                QStringLiteral("--meses"), QStringLiteral("2") },
            QStringLiteral("--meses") },
        { "generatorSeed", GENERATOR,
            { QStringLiteral("--saida"), db, QStringLiteral("--semente"), QStringLiteral("1"),
                QStringLiteral("--semente"), QStringLiteral("2") },
            QStringLiteral("--semente") },
        { "generatorYear", GENERATOR,
            { QStringLiteral("--ecd"), QStringLiteral("--saida"), book, QStringLiteral("--ano"),
                QStringLiteral("2023"), QStringLiteral("--ano"), QStringLiteral("2024") },
            QStringLiteral("--ano") },
        { "hostDatabase", DEMO_HOST, { QStringLiteral("--db"), db, QStringLiteral("--db"), other },
            QStringLiteral("--db") },
        { "hostCompany", DEMO_HOST,
            { QStringLiteral("--db"), db, QStringLiteral("--empresa"), QStringLiteral("1"),
                QStringLiteral("--empresa"), QStringLiteral("2") },
            QStringLiteral("--empresa") },
        { "hostLanguage", DEMO_HOST,
            { QStringLiteral("--db"), db, QStringLiteral("--idioma=1"), QStringLiteral("--idioma=3") },
            QStringLiteral("--idioma") },
        { "hostDataSource", DEMO_HOST,
            { QStringLiteral("--odbc"), QStringLiteral("a"), QStringLiteral("--odbc"), QStringLiteral("b") },
            QStringLiteral("--odbc") },
        { "hostPlugin", DEMO_HOST,
            { QStringLiteral("--db"), db, QStringLiteral("--modulo"), other, QStringLiteral("--modulo"),
                other },
            QStringLiteral("--modulo") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        process.start(QString::fromUtf8(c.program), c.arguments);
        // A program that opened its window or waited for input instead of refusing the line would
        // run into this limit of 60 seconds and end the whole test.
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The exit code means something only after a normal exit, so a crash is reported
        // separately from a wrong status.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
        // For the row that gives "-ano" and "--ano=2023" the text sought is: A opção "--ano" foi
        // informada mais de uma vez. Finding the option's name in it shows that the refusal
        // concerns the repetition and not some other fault in the line.
        EXPECT_TRUE(
            err.contains(QStringLiteral("A opção \"%1\" foi informada mais de uma vez").arg(c.option)))
            << err.toStdString();
        // The channels are kept apart here, unlike in a merged run, so this proves that the
        // refusal goes to standard error alone.
        EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
        // The folder is shared by the rows, so one file left by an early row would make the later
        // ones fail too. The check covers databases as well as reports: the refusal has to come
        // before a database is opened or created.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "a file was written";
    }
}

// What is not a repetition stays accepted: a value that looks like an option, a flag said twice.
TEST(RepeatedOption, ValuesAndFlagsAreNotRepetitions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This path is never created. An accepted command line therefore has a known end, the missing
    // database, and no ledger has to be prepared for it.
    const QString missing = dir.filePath(QStringLiteral("inexistente.db"));
    // In the first row "--classificacao" consumes the first "--mes" as its value, so only the
    // second "--mes", followed by 6, is the month option. Counting equal words in the argument
    // list would find two and refuse a valid line. In the second row the flag carries no value, so
    // saying it twice cannot create a conflict.
    const struct {
        const char *name;
        QStringList arguments;
    } cases[] = {
        { "valueNamedLikeTheOption",
            { QStringLiteral("--db"), missing, QStringLiteral("--classificacao"), QStringLiteral("--mes"),
                QStringLiteral("--mes"), QStringLiteral("6"), QStringLiteral("--csv"),
                dir.filePath(QStringLiteral("a.csv")) } },
        { "flagTwice",
            { QStringLiteral("--db"), missing, QStringLiteral("--contas-inativas"),
                QStringLiteral("--contas-inativas"), QStringLiteral("--csv"),
                dir.filePath(QStringLiteral("a.csv")) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        process.start(QStringLiteral(RUNNER), c.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The line is read; the program stops at the missing database.
        EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
        // The message is checked as well as the status, so that another failure ending in status 1
        // does not pass for an accepted command line.
        EXPECT_TRUE(err.contains(QStringLiteral("Banco de dados não encontrado"))) << err.toStdString();
    }
}

} // namespace
