// The runner's output files under faults, through the real program: a disk that fills up at
// several points, an existing file the user protected, texts with NULs and control characters.
#include "EmbeddedFixture.h"
#include "MountedFolder.h"
#include "StandardLedger.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace mc::test {

namespace {

enum class Format { Csv, Xlsx, Pdf };

// Pdf leaves the switch and takes the final return. A format added to the enum without a case of
// its own would take it as well and be run with "--pdf".
QString optionOf(Format format)
{
    switch (format) {
    case Format::Csv:
        return QStringLiteral("--csv");
    case Format::Xlsx:
        return QStringLiteral("--xlsx");
    case Format::Pdf:
        break;
    }
    return QStringLiteral("--pdf");
}

// The extension is derived from the option, so "--xlsx" gives "relatorio.xlsx". The names of the
// parameterised tests are cut from this result at the dot, so the base name must not contain one.
QString fileNameOf(Format format)
{
    return QStringLiteral("relatorio") + optionOf(format).replace(QLatin1String("--"), QLatin1String("."));
}

const QByteArray kOld = "o relatório do mês passado\n";

struct RunnerRun {
    int exitCode;
    QString err;
};

// A file that cannot be opened gives a marker text instead of an empty array, so a lost file
// differs from an emptied one in a failure message, and neither equals kOld.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

class RunnerOutputTest : public EmbeddedFixture {
protected:
    // On top of the standard ledger this adds an account '9' with 6000 children, each with a line
    // in June 2024. All tests of the class use this large ledger, including those where the size
    // does not matter.
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        for (const QString &statement : standardLedger().insertStatements())
            exec(statement);
        // Enough lines of incompressible text that every format outgrows the small disks below.
        exec(QStringLiteral(
            "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
            "CONTA, DESCRICAO, ATIVA) VALUES (90000, 1, '9', 90000, 'Contas de teste', 1)"));
        // The query counts i from 1 to 6000, giving codes 90001 to 96000 and classifications
        // '9.10001' to '9.16000'; starting at 10000 keeps them all the same length. Each
        // description is 24 random bytes written as 48 hexadecimal characters. Compression cannot
        // get below those 24 bytes, so the descriptions alone keep about 144,000 bytes in a
        // compressed format.
        exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
            "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
            "CONTA, DESCRICAO, ATIVA) "
            "SELECT 90000 + i, 1, '9.' || (10000 + i), 90000 + i, hex(randomblob(24)), 1 FROM n"));
        exec(QStringLiteral(
            "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, DATA, CODIGO_EMPRESA, ORIGEM) "
            "VALUES (90000, '2024-06-10', 1, 1)"));
        // The pattern '9.%' takes the children and leaves out the parent '9'. Dividing by 100.0
        // and not 100 keeps the cents: account 90001 gets 900.01, where integer division would
        // give 900. The item number is 90000 plus the account code, so it is unique within this
        // insert.
        exec(QStringLiteral(
            "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM, ID_LANCAMENTO_CONTABIL, "
            "CODIGO_CONTA_CONTABIL, TIPO, VALOR, ID_FILIAL) "
            "SELECT 90000 + CODIGO_CONTA_CONTABIL, 90000, CODIGO_CONTA_CONTABIL, 'D', "
            "CODIGO_CONTA_CONTABIL / 100.0, NULL FROM CONTA_CONTABIL WHERE CLASSIFICACAO LIKE '9.%'"));
    }

    // Runs the runner on the test database for June 2024, as root or, with asNobody, as a user
    // the system holds to file permissions.
    RunnerRun run(Format format, const QString &target, bool asNobody = false)
    {
        const QStringList arguments { QStringLiteral("--db"), path(), QStringLiteral("--empresa"),
            QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("6"), QStringLiteral("--ano"),
            QStringLiteral("2024"), optionOf(format), target };
        QProcess process;
        if (asNobody) {
            // Root is not held back by file permissions, so the program is started under the
            // unprivileged id 65534 with no supplementary groups. Changing ids needs root, so the
            // tests that ask for this must themselves run as root. setpriv replaces itself with
            // the runner, and the exit status read below is therefore the runner's.
            process.start(QStringLiteral("setpriv"),
                QStringList { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                    QStringLiteral("--clear-groups"), QStringLiteral(RUNNER) }
                    + arguments);
        } else {
            process.start(QStringLiteral(RUNNER), arguments);
        }
        EXPECT_TRUE(process.waitForFinished(300000));
        // A crash becomes -1, which matches none of the statuses the tests expect.
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()) };
    }

    QString folder(const QString &name)
    {
        const QString made = m_dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(made));
        return made;
    }

    // Hidden entries are included so that a temporary file whose name starts with a dot is noticed
    // too.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A failed ASSERT here returns from this helper alone, and the calling test goes on; its later
    // comparison with kOld then fails as well.
    static void writeOld(const QString &fileName)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(kOld), kOld.size());
    }
};

const Format kFormats[] = { Format::Csv, Format::Xlsx, Format::Pdf };

// The fault tests below mean something only while the report is larger than their disks.
TEST_F(RunnerOutputTest, EveryFormatOutgrowsTheSmallDisks)
{
    for (Format format : kFormats) {
        const QString target = m_dir.filePath(fileNameOf(format));
        SCOPED_TRACE(target.toStdString());
        const RunnerRun result = run(format, target);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The bound lies above the largest disk used below, 128 kilobytes. If a larger disk is
        // added, this figure must grow, and the number of accounts inserted in SetUp perhaps with
        // it.
        EXPECT_GT(QFileInfo(target).size(), 160 * 1024);
    }
}

struct FullDiskCase {
    Format format;
    int kilobytes;
};

class RunnerOnAFullDisk : public RunnerOutputTest, public ::testing::WithParamInterface<FullDiskCase> { };

TEST_P(RunnerOnAFullDisk, ExitsOneNamingFileAndCauseAndKeepsTheOldFile)
{
    const QString full = folder(QStringLiteral("cheio"));
    QString whyNot;
    // Where the small disk cannot be provided, the test is skipped with the reason given in whyNot
    // instead of failing.
    const auto tiny = MountedFolder::tiny(GetParam().kilobytes, full, &whyNot);
    if (!tiny)
        GTEST_SKIP() << whyNot.toStdString();
    const QString target = full + QLatin1Char('/') + fileNameOf(GetParam().format);
    // The old file is written after the disk is in place, so it shares the small space with the
    // new report and stands where the report is to go.
    writeOld(target);

    const RunnerRun result = run(GetParam().format, target);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(target)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("não há espaço livre no disco")))
        << result.err.toStdString();
    // Keeping the old bytes requires that the target is not truncated or replaced until the new
    // report is complete. Writing straight into it would already have destroyed them when the disk
    // filled up.
    EXPECT_EQ(contents(target), kOld);
    EXPECT_EQ(entries(full), QStringList { fileNameOf(GetParam().format) }) << "no temporary left behind";
}

// Three sizes for each format make the space run out at different points, from early in the
// writing to near its end, so that an error at each of these stages must be noticed.
INSTANTIATE_TEST_SUITE_P(Sizes, RunnerOnAFullDisk,
    ::testing::Values(FullDiskCase { Format::Csv, 16 }, FullDiskCase { Format::Csv, 64 },
        FullDiskCase { Format::Csv, 128 }, FullDiskCase { Format::Xlsx, 16 },
        FullDiskCase { Format::Xlsx, 64 }, FullDiskCase { Format::Xlsx, 128 },
        FullDiskCase { Format::Pdf, 16 }, FullDiskCase { Format::Pdf, 64 },
        FullDiskCase { Format::Pdf, 128 }),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in these names and requires them
        // to be unique. The part after the dot joined to the size meets both, as in "csvWith16k".
        return fileNameOf(info.param.format).section(QLatin1Char('.'), 1).toStdString() + "With"
            + std::to_string(info.param.kilobytes) + "k";
    });

struct ProtectedCase {
    Format format;
    bool asNobody;
};

class RunnerOverAProtectedFile : public RunnerOutputTest,
                                 public ::testing::WithParamInterface<ProtectedCase> { };

TEST_P(RunnerOverAProtectedFile, RefusesItInAWritableFolder)
{
    const QString open = folder(QStringLiteral("aberta"));
    // The permissions are opened before the old file is created, so the loop does not touch the
    // target. Folders get 0777 because entering one needs the execute bit; the plain files beside
    // the database need no more than 0666.
    if (GetParam().asNobody) {
        // The user reaches the database and may write in the folder, not the file.
        for (const QString &name : { m_dir.path(), open })
            ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0777), 0);
        for (const QString &name : entries(m_dir.path()))
            ::chmod(QFile::encodeName(m_dir.filePath(name)).constData(),
                name == QLatin1String("aberta") ? 0777 : 0666);
    }
    const QString target = open + QLatin1Char('/') + fileNameOf(GetParam().format);
    writeOld(target);
    // The protection comes after writeOld, which has to be able to write the file. It alone would
    // not stop a replacement: renaming a new file over this one needs write permission on the
    // folder, which the user has, and root may write in any case. The runner therefore has to look
    // at the target's permissions itself to refuse in both cases.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);

    const RunnerRun result = run(GetParam().format, target, GetParam().asNobody);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(target)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("protegido contra gravação"))) << result.err.toStdString();
    EXPECT_EQ(contents(target), kOld);
    // The folder is writable, so a temporary file could have been created there; the target must
    // be the only entry left.
    EXPECT_EQ(entries(open), QStringList { fileNameOf(GetParam().format) });
}

INSTANTIATE_TEST_SUITE_P(Users, RunnerOverAProtectedFile,
    ::testing::Values(ProtectedCase { Format::Csv, false }, ProtectedCase { Format::Xlsx, false },
        ProtectedCase { Format::Pdf, false }, ProtectedCase { Format::Csv, true },
        ProtectedCase { Format::Xlsx, true }, ProtectedCase { Format::Pdf, true }),
    [](const auto &info) {
        return fileNameOf(info.param.format).section(QLatin1Char('.'), 1).toStdString()
            + (info.param.asNobody ? "AsAnOrdinaryUser" : "AsRoot");
    });

// The CSV gives a description exactly as the workbook's reader sees it: NULs gone, other
// control characters but tab and line feed in the workbook's escape.
TEST_F(RunnerOutputTest, CsvMendsNulsAndControlCharactersAsTheWorkbookDoes)
{
    // The control characters are joined in with char(), since a NUL cannot stand inside the SQL
    // text itself. The description also contains a semicolon, a line feed and a quote, so the
    // CSV's own quoting is tested along with the mending.
    exec(QStringLiteral(
        "UPDATE CONTA_CONTABIL SET DESCRICAO = 'Ati' || char(0) || 'vo' || char(1) || ' a;b' "
        "|| char(13) || 'c' || char(9) || 'd' || char(10) || 'e\"f' WHERE CODIGO_CONTA_CONTABIL = 100"));
    const QString csv = m_dir.filePath(QStringLiteral("mov.csv"));
    ASSERT_EQ(run(Format::Csv, csv).exitCode, 0);
    const QByteArray written = contents(csv);
    EXPECT_FALSE(written.contains('\0'));
    EXPECT_FALSE(written.contains('\r'));
    EXPECT_FALSE(written.contains('\x01'));
    // The NUL disappears and joins "Ati" to "vo"; character 1 becomes _x0001_ and the carriage
    // return _x000D_, while the tab and the line feed stay. This is the text before CSV quoting,
    // and the workbook is compared with it directly.
    const QString expected = QStringLiteral("Ativo_x0001_ a;b_x000D_c\td\ne\"f");
    // The leading line feed and "1;" tie the text to the start of the line for classification 1.
    // The field is in quotes because it contains a semicolon, a line feed and a quote, and the
    // inner quote is doubled.
    EXPECT_TRUE(written.contains("\n1;\"Ativo_x0001_ a;b_x000D_c\td\ne\"\"f\";"))
        << written.left(400).toStdString();

    const QString xlsx = m_dir.filePath(QStringLiteral("mov.xlsx"));
    ASSERT_EQ(run(Format::Xlsx, xlsx).exitCode, 0);
    QProcess reader;
    // An independent reader opens the workbook, so the comparison does not rest on the program
    // that wrote it. The cell B8 is fixed: a change in the number of heading rows or in the column
    // order of the sheet means changing it here.
    reader.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, openpyxl\n"
                           "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                           "sys.stdout.buffer.write(ws['B8'].value.encode('utf-8'))\n"),
            xlsx });
    ASSERT_TRUE(reader.waitForFinished(60000));
    // Without openpyxl the script exits with an error and the workbook half is skipped; the CSV
    // checks above have already been made by then.
    if (reader.exitCode() != 0)
        GTEST_SKIP() << "cannot read the workbook back: " << reader.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), expected);
}

} // namespace

} // namespace mc::test
