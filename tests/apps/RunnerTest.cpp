#include "EmbeddedFixture.h"
#include "StandardLedger.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace mc::test {

namespace {

struct RunnerRun {
    int exitCode;
    QString out;
    QString err;
};

class RunnerTest : public EmbeddedFixture
{
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        for (const QString &statement : standardLedger().insertStatements())
            exec(statement);
    }
    RunnerRun run(QStringList arguments)
    {
        arguments.prepend(path());
        arguments.prepend(QStringLiteral("--db"));
        QProcess process;
        process.start(QStringLiteral(RUNNER), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
    QString read(const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(RunnerTest, CsvHasTheReportLinesWithPointDecimalsAndSignedAmounts)
{
    const QString csv = m_dir.filePath(QStringLiteral("mov.csv"));
    const RunnerRun result = run({QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--filiais"), QStringLiteral("0,1,2"),
                                  QStringLiteral("--mes"), QStringLiteral("6"), QStringLiteral("--ano"), QStringLiteral("2024"),
                                  QStringLiteral("--csv"), csv});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = read(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), QStringLiteral("CLASSIFICACAO;DESCRICAO;MES_11;MES_10;MES_9;MES_8;MES_7;MES_6;MES_5;MES_4;"
                                            "MES_3;MES_2;MES_1;MES_ATUAL;VALOR_TOTAL"));
    // The running total of every line is the sum of its twelve months, to the cent.
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(QLatin1Char(';'));
        ASSERT_EQ(cells.size(), 15) << line.toStdString();
        qint64 sum = 0;
        for (int i = 2; i < 14; ++i) {
            EXPECT_TRUE(cells.at(i).contains(QLatin1Char('.')) && !cells.at(i).contains(QLatin1Char(','))) << line.toStdString();
            sum += qRound64(cells.at(i).toDouble() * 100);
        }
        EXPECT_EQ(sum, qRound64(cells.at(14).toDouble() * 100)) << line.toStdString();
    }
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("1;Ativo;"))) << lines.at(1).toStdString();

    const QString balance = m_dir.filePath(QStringLiteral("saldo.csv"));
    ASSERT_EQ(run({QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("6"), QStringLiteral("--ano"),
                   QStringLiteral("2024"), QStringLiteral("--tipo"), QStringLiteral("saldo"), QStringLiteral("--csv"), balance})
                  .exitCode,
              0);
    EXPECT_TRUE(read(balance).startsWith(QStringLiteral("CLASSIFICACAO;DESCRICAO;MES_11;")));
    EXPECT_FALSE(read(balance).section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("VALOR_TOTAL")));
}

TEST_F(RunnerTest, PdfAndWorkbookAreWritten)
{
    const QString pdf = m_dir.filePath(QStringLiteral("mov.pdf"));
    const RunnerRun result = run({QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("6"),
                                  QStringLiteral("--ano"), QStringLiteral("2024"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.trimmed().endsWith(QStringLiteral("mov.pdf")));
    EXPECT_TRUE(read(pdf).startsWith(QStringLiteral("%PDF-")));

    const QString xlsx = m_dir.filePath(QStringLiteral("mov.xlsx"));
    ASSERT_EQ(run({QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("6"), QStringLiteral("--ano"),
                   QStringLiteral("2024"), QStringLiteral("--xlsx"), xlsx})
                  .exitCode,
              0);
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no /usr/bin/python3 to read the workbook back";
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "rows = list(ws.iter_rows(values_only=True))\n"
                                 "print(rows[0][0], rows[0][14], rows[1][0], type(rows[1][2]).__name__, len(rows))\n"),
                  xlsx});
    ASSERT_TRUE(reader.waitForFinished(60000));
    if (reader.exitCode() != 0 && QString::fromUtf8(reader.readAllStandardError()).contains(QStringLiteral("openpyxl")))
        GTEST_SKIP() << "openpyxl is not installed";
    const QStringList read = QString::fromUtf8(reader.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read.at(0), QStringLiteral("CLASSIFICACAO"));
    EXPECT_EQ(read.at(1), QStringLiteral("VALOR_TOTAL"));
    EXPECT_EQ(read.at(2), QStringLiteral("1"));
    EXPECT_TRUE(read.at(3) == QLatin1String("float") || read.at(3) == QLatin1String("int")) << "amounts are numeric cells";
}

TEST_F(RunnerTest, BadInputGetsTheWindowsMessagesAndExitStatusTwo)
{
    const QString out = m_dir.filePath(QStringLiteral("x.csv"));
    const struct {
        const char *name;
        QStringList arguments;
        int status;
        QString message;
    } cases[] = {
        {"monthOutOfRange", {QStringLiteral("--mes"), QStringLiteral("13"), QStringLiteral("--csv"), out}, 2, QStringLiteral("Mês inválido")},
        {"yearOutOfRange", {QStringLiteral("--ano"), QStringLiteral("1979"), QStringLiteral("--csv"), out}, 2, QStringLiteral("Ano inválido")},
        {"noOutput", {QStringLiteral("--mes"), QStringLiteral("6")}, 2, QStringLiteral("--pdf")},
        {"emptyBranchList", {QStringLiteral("--filiais"), QString(), QStringLiteral("--csv"), out}, 2,
         QStringLiteral("É necessário informar a filial!")},
        {"unknownBranch", {QStringLiteral("--filiais"), QStringLiteral("0,9"), QStringLiteral("--csv"), out}, 2,
         QStringLiteral("Filial (9) não cadastrada para empresa informada!")},
        {"branchNotANumber", {QStringLiteral("--filiais"), QStringLiteral("x"), QStringLiteral("--csv"), out}, 2,
         QStringLiteral("Filial (x) não cadastrada para empresa informada!")},
        {"companyNotPermitted", {QStringLiteral("--empresa"), QStringLiteral("77"), QStringLiteral("--csv"), out}, 2,
         QStringLiteral("77")},
        {"bothLevels", {QStringLiteral("--todos-niveis"), QStringLiteral("--sem-todos-niveis"), QStringLiteral("--csv"), out}, 2,
         QStringLiteral("--todos-niveis")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RunnerRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.status) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    QProcess help;
    help.start(QStringLiteral(RUNNER), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(help.readAllStandardOutput()).contains(QStringLiteral("Emite o relatório")));
}

} // namespace

} // namespace mc::test
