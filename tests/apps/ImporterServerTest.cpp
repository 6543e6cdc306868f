// The importer against a PostgreSQL server, through the real programs: each step of a sequence of
// imports (the same book again, another company, the next year, a bad book) leaves the server with
// the same report, company by company, as the same steps leave an embedded file, and with no entry
// twice.

#include "SampleBook.h"
#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mc::test {

namespace {

// What a finished child process leaves behind: exitCode is -1 when it crashed, so it matches
// neither 0 nor 2, the statuses the tests expect; out and err are its two streams decoded as
// UTF-8.
struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

// Arguments go to the program as a list, without a shell, so paths with spaces need no quoting. A
// program that does not start, or still runs after five minutes (300000 ms), fails the expectation
// on waitForFinished; the caller still gets a result and has to check the exit code itself.
ProgramRun runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << program.toStdString();
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

// A file that cannot be opened gives the same empty array as an empty file, so equality of two
// results proves something only when one of them is known to hold text.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets its own temporary folder and its own PostgreSQL database through a new fixture
// object. The tests count on a database without companies at the start, since they expect the
// first company imported to have code 1 and the second code 2.
class ImporterOnServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping or failing in SetUp keeps the test body from running. The bodies rely on that:
        // they use m_db without checking it, and it stays null when no server is available.
        if (const auto reason = TestDatabase::unavailable(Backend::Postgresql))
            GTEST_SKIP() << *reason;
        ASSERT_TRUE(m_dir.isValid());
        m_db = std::make_unique<TestDatabase>(Backend::Postgresql);
    }

    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Every row of the tables an import writes, in one text, to tell whether anything changed.
    QString serverContents() const
    {
        // Casting a whole row to text takes in all its columns, and the ORDER BY inside each
        // string_agg makes the text independent of the order in which the server returns rows. An
        // empty table makes its string_agg NULL, and || passes NULL on, so the result is an empty
        // string until all five tables have rows. The comparison is made after several successful
        // imports.
        QSqlQuery query(m_db->connection());
        const QString sql = QStringLiteral(
            "SELECT (SELECT string_agg(CAST(e AS TEXT), '|' ORDER BY e.codigo_empresa) FROM "
            "korva_fis.empresa e) "
            "|| (SELECT string_agg(CAST(c AS TEXT), '|' ORDER BY c.codigo_conta_contabil) FROM "
            "korva_fis.conta_contabil c) "
            "|| (SELECT string_agg(CAST(l AS TEXT), '|' ORDER BY l.id_lancamento_contabil) FROM "
            "korva_fis.lancamento_contabil l) "
            "|| (SELECT string_agg(CAST(i AS TEXT), '|' ORDER BY i.id_item) FROM "
            "korva_fis.item_lancamento_contabil i) "
            "|| (SELECT string_agg(CAST(s AS TEXT), '|' ORDER BY s.codigo_conta_contabil, s.id_filial, "
            "s.data) "
            "FROM korva_fis.saldo_conta s)");
        EXPECT_TRUE(query.exec(sql) && query.next()) << query.lastError().text().toStdString();
        return query.value(0).toString();
    }

    // Entries of a company by number and date: an entry imported twice shows up here.
    QStringList entriesOnServer(int company) const
    {
        // Ordering by date and number puts a doubled entry next to its twin in the list; the test
        // compares the size of the list with the count expected after each step.
        QSqlQuery query(m_db->connection());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT numero || ' ' || CAST(data AS TEXT) FROM "
                                              "korva_fis.lancamento_contabil WHERE codigo_empresa = %1 "
                                              "ORDER BY data, numero")
                                   .arg(company)))
            << query.lastError().text().toStdString();
        QStringList entries;
        while (query.next())
            entries << query.value(0).toString();
        return entries;
    }

    // Accounts without movement are listed unless hidden (accounts a replaced book left in the
    // chart have none).
    QByteArray report(const QString &db, int company, const char *layout, int year, const QString &csv,
        bool hideIdle = false) const
    {
        // The db argument is either the path of an embedded file or the connection target of the
        // server; the runner takes both through --db, which lets one helper produce both sides of
        // a comparison. The CSV at the given path is read back at once, so callers can use the
        // same name for the next report.
        const ProgramRun run = runProgram(QStringLiteral(RUNNER),
            { QStringLiteral("--db"), db, QStringLiteral("--empresa"), QString::number(company),
                QStringLiteral("--filiais"), QStringLiteral("0"), QStringLiteral("--mes"),
                QStringLiteral("12"), QStringLiteral("--ano"), QString::number(year),
                QStringLiteral("--tipo"), QLatin1String(layout),
                hideIdle ? QStringLiteral("--ocultar-sem-movimento")
                         : QStringLiteral("--mostrar-sem-movimento"),
                QStringLiteral("--csv"), csv });
        // A function that returns a value cannot use ASSERT, so a failed run is recorded here and
        // the comparison in the caller still takes place.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return contents(csv);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
};

TEST_F(ImporterOnServer, EachImportLeavesTheServerAsItLeavesAnEmbeddedFile)
{
    // One embedded file collects all the steps, just as the server's database does. Each step
    // therefore starts from what the earlier ones left, and reordering the steps changes the
    // expected counts.
    const QString embedded = file(QStringLiteral("livros.db"));
    const SampleBook year2024 = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    // Another company: same chart and entries under another CNPJ and name.
    const SampleBook other = SampleBook::load(QStringLiteral("comercio-2024.txt"))
                                 .replaceLine(1,
                                     "|0000|LECD|01012024|31122024|Outra Empresa Ltda|11222333000181|RJ|"
                                     "110042490114|3550308|||0|1|0||0|0||N|N|0|0|1|");
    // The exit code is expected from both imports. The last column is the running count of company
    // 1's entries after the step: the 2024 book brings 5, importing it again keeps 5, the 2025
    // book makes 6, and repeating 2024 replaces its 5 and keeps 6. In the refused step the company
    // and the count are not read.
    const struct {
        const char *name;
        SampleBook book;
        int exitCode;
        int company;
        int entriesOfCompanyOne;
    } steps[] = {
        { "first book into an empty server", year2024, 0, 1, 5 },
        { "the same book again replaces its period", year2024, 0, 1, 5 },
        { "another company gets the next code", other, 0, 2, 5 },
        { "the next year is added", SampleBook::load(QStringLiteral("comercio-2025.txt")), 0, 1, 6 },
        { "the first year once more after the next", year2024, 0, 1, 6 },
        { "a bad book changes nothing",
            SampleBook(year2024).replaceLine(47, "|I250|3.1||1999,99|C||1|Venda||"), 2, 1, 6 },
    };
    int step = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        // The increment happens here, so step is 1 during the first pass; the test for company 2
        // further down counts on this.
        const QString book = file(QStringLiteral("livro-%1.txt").arg(++step));
        s.book.write(book, SampleBook::Encoding::Latin1);
        const QString before = serverContents();
        const ProgramRun onFile
            = runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), embedded, book });
        // A wrong exit status ends the whole test, because the following steps build on this
        // import having gone as planned.
        ASSERT_EQ(onFile.exitCode, s.exitCode) << onFile.err.toStdString();
        const ProgramRun onServer
            = runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), m_db->target(), book });
        ASSERT_EQ(onServer.exitCode, s.exitCode) << onServer.err.toStdString();
        // The complete standard output has to match, so nothing the importer prints there may
        // depend on the kind of database or on its path.
        EXPECT_EQ(onServer.out, onFile.out);
        // A refused book is checked by its message and by the unchanged rows on the server; no
        // reports are run for it.
        if (s.exitCode != 0) {
            EXPECT_TRUE(onServer.err.contains(QStringLiteral("Nada foi importado")))
                << onServer.err.toStdString();
            EXPECT_EQ(serverContents(), before);
            continue;
        }
        EXPECT_TRUE(onServer.out.startsWith(QStringLiteral("Empresa %1 - ").arg(s.company)))
            << onServer.out.toStdString();
        EXPECT_EQ(entriesOnServer(1).size(), s.entriesOfCompanyOne);
        for (const int company : { 1, 2 }) {
            for (const int year : { 2024, 2025 }) {
                for (const char *layout : { "movimento", "saldo" }) {
                    SCOPED_TRACE(QStringLiteral("empresa %1, %2 de %3")
                                     .arg(company)
                                     .arg(QLatin1String(layout))
                                     .arg(year)
                                     .toStdString());
                    // Company 2 comes into being in the third step, so before that there is
                    // nothing to report on.
                    if (company == 2 && step < 3)
                        continue;
                    // The embedded file gives the reference. Requiring more than five line ends in
                    // it keeps two empty reports from passing as equal.
                    const QByteArray expected
                        = report(embedded, company, layout, year, file(QStringLiteral("arquivo.csv")));
                    // Balances list every account; a year without entries has no movement rows.
                    if (QLatin1String(layout) == QLatin1String("saldo") || year == 2024)
                        EXPECT_GT(expected.count('\n'), 5);
                    EXPECT_EQ(
                        report(m_db->target(), company, layout, year, file(QStringLiteral("servidor.csv"))),
                        expected);
                }
            }
        }
    }
}

// A period imported again through the server, after the next year or with a smaller book that
// lacks accounts of the first: the server's figures are those of a new embedded file into which
// only the books that remain are imported, oldest first.
TEST_F(ImporterOnServer, AReplacedPeriodLeavesTheFiguresOfTheRemainingBooks)
{
    // Account 1.1.01 becomes 1.1.03 in the chart, balances and entries alike. Searching with the
    // pipes included matches whole fields, so a longer code that begins with 1.1.01 stays as it
    // is.
    SampleBook renamed = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    for (int n = 1; n <= renamed.lineCount(); ++n)
        if (renamed.line(n).contains("|1.1.01|"))
            renamed.replaceLine(n, QByteArray(renamed.line(n)).replace("|1.1.01|", "|1.1.03|"));
    const auto sample = [&](const SampleBook &book, const QString &name) {
        book.write(file(name), SampleBook::Encoding::Latin1);
        return file(name);
    };
    // With --ecd the generator writes a book instead of a database. The seed is part of the file
    // name, which keeps two books of the same year apart: gerado-2024-1.txt and gerado-2024-2.txt.
    const auto generated = [&](int year, int accounts, int lines, int seed) {
        const QString path = file(QStringLiteral("gerado-%1-%2.txt").arg(year).arg(seed));
        const ProgramRun run = runProgram(QStringLiteral(GENERATOR),
            { QStringLiteral("--ecd"), QStringLiteral("--saida"), path, QStringLiteral("--contas"),
                QString::number(accounts), QStringLiteral("--linhas"), QString::number(lines),
                QStringLiteral("--ano"), QString::number(year), QStringLiteral("--semente"),
                QString::number(seed) });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return path;
    };
    const QString book2024
        = sample(SampleBook::load(QStringLiteral("comercio-2024.txt")), QStringLiteral("2024.txt"));
    const QString book2025
        = sample(SampleBook::load(QStringLiteral("comercio-2025.txt")), QStringLiteral("2025.txt"));
    const QString renamed2024 = sample(renamed, QStringLiteral("2024-caixa-nova.txt"));
    const QString big2024 = generated(2024, 400, 3000, 1);
    const QString small2024 = generated(2024, 200, 300, 2);
    // Both cases share one server database, so the company of the second case gets code 2 there,
    // while in its own reference file it is company 1. Swapping the cases would swap the codes.
    const struct {
        const char *name;
        int companyOnServer;
        QStringList sequence;
        QStringList reference;
    } cases[] = {
        { "the first year again with a book without an account", 1, { book2024, book2025, renamed2024 },
            { renamed2024, book2025 } },
        { "a large book followed by a small one", 2, { big2024, small2024 }, { small2024 } },
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each case, so the reference holds nothing but the books listed for it.
        const QString reference = file(QStringLiteral("referencia-%1.db").arg(++number));
        for (const QString &book : c.reference)
            ASSERT_EQ(
                runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), reference, book }).exitCode,
                0);
        for (const QString &book : c.sequence) {
            const ProgramRun run
                = runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), m_db->target(), book });
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        }
        // Idle accounts are hidden because the server's chart keeps accounts of the replaced book,
        // which the reference never had. The second case has books of 2024 alone, yet 2025 is
        // compared too, so what is carried into the next year must also agree.
        for (const int year : { 2024, 2025 }) {
            for (const char *layout : { "movimento", "saldo" }) {
                SCOPED_TRACE(QStringLiteral("%1 de %2").arg(QLatin1String(layout)).arg(year).toStdString());
                const QByteArray expected
                    = report(reference, 1, layout, year, file(QStringLiteral("arquivo.csv")), true);
                EXPECT_EQ(report(m_db->target(), c.companyOnServer, layout, year,
                              file(QStringLiteral("servidor.csv")), true),
                    expected);
            }
        }
    }
}

} // namespace

} // namespace mc::test
