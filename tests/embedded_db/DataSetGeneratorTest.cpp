/*
 * Checks the generator that fills a complete accounting database file from a handful of options,
 * called as a class and as a command-line program. The class tests write into the fixture's
 * folder, reopen the file and question it with SQL, including the application's own functions.
 * Fixed options, with seed and current date among them, make the content repeatable. Further tests
 * cover refused options and what happens to a file already at the target when writing fails or
 * succeeds. The program is run as a separate process and judged by exit code, output and the file
 * it leaves.
 */
#include "DataSetGenerator.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedDbFixture.h"
#include "Error.h"
#include "MountedFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

class DataSetGeneratorTest : public EmbeddedDbFixture {
protected:
    // A valid set that the tests use as it is or spoil in one field. The line count is odd, so the
    // entries cannot all be plain pairs of one debit and one credit. The fixed current date keeps
    // the expected dates independent of the day the test runs.
    static mc::DataSetOptions smallSet()
    {
        mc::DataSetOptions options;
        options.accounts = 60;
        options.lines = 2001;
        options.branches = 3;
        options.months = 4;
        options.seed = 42;
        options.today = QDate(2024, 2, 10);
        return options;
    }
};

TEST_F(DataSetGeneratorTest, SmallSetHasTheRequestedShapeAndConsistentTotals)
{
    mc::DataSetGenerator(smallSet()).write(path(QStringLiteral("gerado.db")));
    QSqlDatabase db = open(QStringLiteral("gerado.db"));

    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM CONTA_CONTABIL")).toInt(), 60);
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT COUNT(DISTINCT NIVEL(CLASSIFICACAO)) FROM CONTA_CONTABIL")).toInt(),
        5);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM ITEM_LANCAMENTO_CONTABIL")).toInt(), 2001);
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM FILIAL WHERE PADRAO = 1 AND ATIVO = 1")).toInt(), 3);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_PERMITIDAS")).toInt(), 1);
    // Four months ending with February 2024 are November, December, January and February, so the
    // earliest entry must fall on 2023-11-01. The dates are ISO text, so comparing them as strings
    // below also compares them in time.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT MIN(DATA) FROM LANCAMENTO_CONTABIL")).toString(),
        QStringLiteral("2023-11-01"));
    EXPECT_LE(scalar(db, QStringLiteral("SELECT MAX(DATA) FROM LANCAMENTO_CONTABIL")).toString(),
        QStringLiteral("2024-02-10"));
    // Counts lines booked on an account that has children or lies above the fifth level; there
    // must be none, as entries belong on the lowest accounts.
    EXPECT_EQ(
        scalar(db,
            QStringLiteral("SELECT COUNT(*) FROM ITEM_LANCAMENTO_CONTABIL I JOIN CONTA_CONTABIL C "
                           "ON C.CODIGO_CONTA_CONTABIL = I.CODIGO_CONTA_CONTABIL "
                           "WHERE POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 1 OR NIVEL(C.CLASSIFICACAO) < 5"))
            .toInt(),
        0);
    // Each entry must balance: debits count as plus, all other lines as minus, and the query
    // counts the entries whose sum is not zero. Amounts are rounded to whole cents before adding,
    // since sums of floating-point values could leave a tiny remainder in a balanced entry.
    EXPECT_EQ(scalar(db,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM (SELECT ID_LANCAMENTO_CONTABIL, SUM(CASE TIPO WHEN 'D' "
                      "THEN CAST(round(VALOR * 100) AS INTEGER) ELSE -CAST(round(VALOR * 100) AS INTEGER) "
                      "END) D FROM ITEM_LANCAMENTO_CONTABIL GROUP BY 1 HAVING D <> 0)"))
                  .toInt(),
        0);
    // SALDO_CONTA against the lines, through the balance function: every account's balance
    // before the day after the last entry equals its lines summed per branch.
    EXPECT_EQ(scalar(db,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM (SELECT I.CODIGO_CONTA_CONTABIL C, IFNULL(I.ID_FILIAL, 0) F, "
                      "SUM(CASE I.TIPO WHEN 'D' THEN CAST(round(I.VALOR * 100) AS INTEGER) ELSE "
                      "-CAST(round(I.VALOR * 100) AS INTEGER) END) S FROM ITEM_LANCAMENTO_CONTABIL I "
                      "GROUP BY 1, 2) WHERE S <> CAST(round(SALDO_ANTERIOR(C, '2024-02-11', F + 1, NULL, "
                      "NULL, NULL) * 100) AS INTEGER)"))
                  .toInt(),
        0);
    EXPECT_EQ(scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name = "
                                 "'ITEM_LANCAMENTO_CONTA'"))
                  .toInt(),
        1);
}

// The files must match byte for byte, so nothing that differs between two runs, such as the time
// of day or an unseeded random number, may reach the file.
TEST_F(DataSetGeneratorTest, SameOptionsGiveTheSameFile)
{
    mc::DataSetGenerator(smallSet()).write(path(QStringLiteral("a.db")));
    mc::DataSetGenerator(smallSet()).write(path(QStringLiteral("b.db")));
    QFile a(path(QStringLiteral("a.db")));
    QFile b(path(QStringLiteral("b.db")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // EXPECT_TRUE is used instead of EXPECT_EQ so that a failure does not print two whole database
    // files.
    EXPECT_TRUE(a.readAll() == b.readAll());
}

TEST_F(DataSetGeneratorTest, OptionsOutOfRangeAreRefusedNamingTheOption)
{
    // change spoils one field of a valid set, so the refusal can be traced to that option. Lambdas
    // without captures convert to this plain function pointer.
    struct Case {
        const char *name;
        void (*change)(mc::DataSetOptions &);
        const char *option;
    };
    const Case cases[] = {
        { "four accounts cannot make five levels", [](mc::DataSetOptions &o) { o.accounts = 4; },
            "--contas" },
        { "one line cannot balance", [](mc::DataSetOptions &o) { o.lines = 1; }, "--linhas" },
        { "negative branches", [](mc::DataSetOptions &o) { o.branches = -1; }, "--filiais" },
        { "zero months", [](mc::DataSetOptions &o) { o.months = 0; }, "--meses" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mc::DataSetOptions options = smallSet();
        c.change(options);
        EXPECT_TRUE(mc::DataSetGenerator::checkOptions(options).startsWith(QString::fromLatin1(c.option)));
        // The variable needs its name: DataSetGenerator(options) as a statement of its own would
        // be parsed as declaring a new variable called options. The refusal has to come from the
        // constructor, before a file is touched.
        EXPECT_THROW(mc::DataSetGenerator generator(options), mc::Error);
    }
    // The unspoiled set must give an empty message; otherwise the cases above could be refused for
    // a reason they all share.
    EXPECT_TRUE(mc::DataSetGenerator::checkOptions(smallSet()).isEmpty());
}

TEST_F(DataSetGeneratorTest, FailedGenerationLeavesTheExistingFileAlone)
{
    // A disk that fills up before the generated file is complete makes the generation fail.
    const QString folder = path(QStringLiteral("cheio"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString whyNot;
    // Mounting is not possible in every environment. A null result skips the test with the reason
    // from whyNot instead of failing it.
    const std::unique_ptr<MountedFolder> disk = MountedFolder::tiny(32, folder, &whyNot);
    if (!disk)
        GTEST_SKIP() << whyNot.toStdString();
    const QString target = folder + QStringLiteral("/existente.db");
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // The ú takes two bytes in UTF-8, so the expected count comes from the byte array and not from
    // the number of characters.
    ASSERT_EQ(existing.write("conteúdo anterior"), qint64(QByteArray("conteúdo anterior").size()));
    existing.close();

    EXPECT_ANY_THROW(mc::DataSetGenerator(smallSet()).write(target));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("conteúdo anterior"));
    // Hidden entries are listed as well, so a temporary file left behind by the failed run would
    // show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("existente.db") });
}

// The old content is plain text and no database, so the generator has to replace the file and
// cannot build upon it.
TEST_F(DataSetGeneratorTest, SuccessfulGenerationReplacesAnExistingFile)
{
    const QString target = path(QStringLiteral("existente.db"));
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    ASSERT_GT(existing.write("conteúdo anterior"), 0);
    existing.close();
    mc::DataSetGenerator(smallSet()).write(target);
    QSqlDatabase db = open(QStringLiteral("existente.db"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM ITEM_LANCAMENTO_CONTABIL")).toInt(), 2001);
    // The names searched for begin with a dot, which makes them hidden on Unix; without
    // QDir::Hidden the list would be empty even if such files remained.
    EXPECT_EQ(QDir(path(QString())).entryList({ QStringLiteral(".mc-*") }, QDir::AllEntries | QDir::Hidden),
        QStringList());
}

struct ProgramCase {
    const char *name;
    QStringList arguments;
    int exitCode;
    const char *output; // expected in stdout (exit 0) or stderr
};

class GeneratorProgramTest : public EmbeddedDbFixture { };

// Exit code 2 stands for a faulty command line, 1 for a run that fails on its destination, 0 for
// success and for the help text. Options are given both as two arguments and joined with an equals
// sign, as in --contas=2.
TEST_F(GeneratorProgramTest, AnswersEachCommandLineWithItsExitCodeAndMessage)
{
    const QString out = path(QStringLiteral("saida.db"));
    const ProgramCase cases[] = {
        { "help in Portuguese", { QStringLiteral("--help") }, 0, "Uso: movcontabil-gerar --saida DESTINO" },
        { "output missing", {}, 2, "Informe o arquivo a gerar com --saida" },
        { "not a number",
            { QStringLiteral("--saida"), out, QStringLiteral("--linhas"), QStringLiteral("mil") }, 2,
            "Valor inválido para --linhas" },
        { "unknown option",
            { QStringLiteral("--saida"), out, QStringLiteral("--empresas"), QStringLiteral("3") }, 2,
            "Opção desconhecida: --empresas" },
        { "value missing", { QStringLiteral("--saida") }, 2, "Falta o valor da opção --saida" },
        { "out of range", { QStringLiteral("--saida"), out, QStringLiteral("--contas=2") }, 2,
            "--contas deve estar" },
        { "missing folder", { QStringLiteral("--saida"), path(QStringLiteral("nao-existe/x.db")) }, 1,
            "A pasta de destino não existe" },
        { "small set",
            { QStringLiteral("--saida"), out, QStringLiteral("--contas"), QStringLiteral("20"),
                QStringLiteral("--linhas"), QStringLiteral("50"), QStringLiteral("--filiais"),
                QStringLiteral("2"), QStringLiteral("--meses"), QStringLiteral("2"),
                QStringLiteral("--semente"), QStringLiteral("9") },
            0, "20 contas, 50 linhas" },
    };
    for (const ProgramCase &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        process.start(QStringLiteral(MC_GENERATOR_PROGRAM), c.arguments);
        // Returns false when the program could not be started as well as when it runs longer than
        // 60 seconds; errorString tells which.
        ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
        EXPECT_EQ(process.exitCode(), c.exitCode);
        // The output is decoded in the system's locale encoding, while the expected texts are
        // UTF-8 literals; both become QString before they are compared.
        const QString text = QString::fromLocal8Bit(
            c.exitCode == 0 ? process.readAllStandardOutput() : process.readAllStandardError());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.output))) << text.toStdString();
    }
    // Runs after the loop because the last case is the one that generates the file; its --linhas
    // 50 must be found again as 50 rows.
    QSqlDatabase db = open(QStringLiteral("saida.db"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM ITEM_LANCAMENTO_CONTABIL")).toInt(), 50);
}

} // namespace
