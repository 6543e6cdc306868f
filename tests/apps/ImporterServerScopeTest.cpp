// What an import writes on a server, through the real importer against a real PostgreSQL: only
// the book's period of the book's company. Rows of the company's other years and of other
// companies keep their identifiers and contents byte for byte; a book refused or a server session
// killed part-way leaves every row as it was; the native and ODBC routes leave the figures an
// embedded file has.

#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace mc::test {

namespace {

struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

QProcessEnvironment systemEnvironment()
{
    return QProcessEnvironment::systemEnvironment();
}

ProgramRun runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << program.toStdString();
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

QList<QByteArray> linesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLines(const QString &path, const QList<QByteArray> &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    for (const QByteArray &line : lines)
        file.write(line + '\n');
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The generator's company; the other company takes the same books under another CNPJ.
constexpr const char *generatedCnpj = "11222333000181";
constexpr const char *otherCnpj = "11444777000161";

class ImporterServerScope : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto reason = TestDatabase::unavailable(Backend::Postgresql))
            GTEST_SKIP() << *reason;
        ASSERT_TRUE(m_dir.isValid());
        m_db = std::make_unique<TestDatabase>(Backend::Postgresql);
    }

    QString file(const QString &name) const { return m_dir.filePath(name); }

    // A generated book of the year (100 accounts), under the other CNPJ when asked.
    QString book(int year, int lines = 1500, bool otherCompany = false)
    {
        const QString path = file(QStringLiteral("ecd-%1-%2-%3.txt").arg(year).arg(lines).arg(otherCompany));
        if (QFile::exists(path))
            return path;
        const ProgramRun run = runProgram(QStringLiteral(GENERATOR),
            { QStringLiteral("--ecd"), QStringLiteral("--saida"), path, QStringLiteral("--contas"),
                QStringLiteral("100"), QStringLiteral("--linhas"), QString::number(lines),
                QStringLiteral("--ano"), QString::number(year), QStringLiteral("--semente"),
                QString::number(year) });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        if (otherCompany) {
            QList<QByteArray> lines = linesOf(path);
            lines.front().replace(generatedCnpj, otherCnpj);
            writeLines(path, lines);
        }
        return path;
    }

    ProgramRun import(const QString &target, const QString &book,
        const QProcessEnvironment &environment = systemEnvironment())
    {
        return runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), target, book }, environment);
    }

    void importInto(const QString &target, const QString &book)
    {
        const ProgramRun run = import(target, book);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }

    QString value(const QString &sql) const
    {
        QSqlQuery query(m_db->connection());
        EXPECT_TRUE(query.exec(sql) && query.next()) << query.lastError().text().toStdString();
        return query.value(0).toString();
    }

    // Every row of the tables an import writes, identifiers included, except the rows of one
    // company in a period (ISO dates; none when company is 0) and its daily totals of one more
    // day (the day before the period opens, which holds the book's openings).
    QString rowsOutside(int company = 0, const QString &from = QString(), const QString &to = QString(),
        const QString &openingEve = QString()) const
    {
        const QString inPeriod = QStringLiteral("(%1 = %2 AND %3 BETWEEN '%4' AND '%5')");
        const QString day = QStringLiteral("(%1 = %2 AND %3 = '%4')");
        const QString c = QString::number(company);
        const QString entries = company == 0
            ? QStringLiteral("false")
            : inPeriod.arg(QStringLiteral("l.codigo_empresa"), c, QStringLiteral("l.data"), from, to);
        const QString totals = company == 0
            ? QStringLiteral("false")
            : inPeriod.arg(QStringLiteral("c.codigo_empresa"), c, QStringLiteral("s.data"), from, to)
                + QStringLiteral(" OR ")
                + day.arg(QStringLiteral("c.codigo_empresa"), c, QStringLiteral("s.data"),
                    openingEve.isEmpty() ? from : openingEve);
        const QString books = company == 0
            ? QStringLiteral("false")
            : QStringLiteral("(b.codigo_empresa = %1 AND b.data_inicial >= '%2' AND b.data_final <= '%3')")
                  .arg(c, from, to);
        return value(QStringLiteral(
            "SELECT concat_ws(E'\\n', "
            "(SELECT string_agg(CAST(e AS TEXT), '|' ORDER BY e.codigo_empresa) FROM korva_fis.empresa e), "
            "(SELECT string_agg(CAST(p AS TEXT), '|' ORDER BY p.codigo_empresa) FROM "
            "korva.empresas_permitidas p), "
            "(SELECT string_agg(CAST(c AS TEXT), '|' ORDER BY c.codigo_conta_contabil) FROM "
            "korva_fis.conta_contabil c), "
            "(SELECT string_agg(CAST(l AS TEXT), '|' ORDER BY l.id_lancamento_contabil) FROM "
            "korva_fis.lancamento_contabil l WHERE NOT %1), "
            "(SELECT string_agg(CAST(i AS TEXT), '|' ORDER BY i.id_item) FROM "
            "korva_fis.item_lancamento_contabil i "
            "JOIN korva_fis.lancamento_contabil l USING (id_lancamento_contabil) WHERE NOT %1), "
            "(SELECT string_agg(CAST(s AS TEXT), '|' ORDER BY s.codigo_conta_contabil, s.id_filial, s.data) "
            "FROM "
            "korva_fis.saldo_conta s JOIN korva_fis.conta_contabil c USING (codigo_conta_contabil) WHERE NOT "
            "(%2)), "
            "(SELECT string_agg(CAST(b AS TEXT), '|' ORDER BY b.codigo_empresa, b.data_inicial, "
            "b.data_final, "
            "b.codigo_conta_contabil) FROM korva_fis.saldo_inicial_ecd b WHERE NOT %3))")
                         .arg(entries, totals, books));
    }

    QByteArray report(const QString &target, int company, const char *layout, int year)
    {
        const QString csv = file(QStringLiteral("relatorio.csv"));
        QFile::remove(csv);
        const ProgramRun run = runProgram(QStringLiteral(RUNNER),
            { QStringLiteral("--db"), target, QStringLiteral("--empresa"), QString::number(company),
                QStringLiteral("--filiais"), QStringLiteral("0"), QStringLiteral("--mes"),
                QStringLiteral("12"), QStringLiteral("--ano"), QString::number(year),
                QStringLiteral("--tipo"), QLatin1String(layout), QStringLiteral("--ocultar-sem-movimento"),
                QStringLiteral("--csv"), csv });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return contents(csv);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
};

// Company 1 holds 2020, 2021, 2023 and 2024, company 2 the year 2022; then years of company 1 come
// in around and between them. The embedded file that takes the same books gives the figures.
TEST_F(ImporterServerScope, AYearsImportWritesOnlyThatYearOfItsCompany)
{
    const QString embedded = file(QStringLiteral("livros.db"));
    for (const QString &path : { book(2020), book(2022, 1500, true), book(2021), book(2023), book(2024) }) {
        importInto(m_db->target(), path);
        importInto(embedded, path);
    }
    const struct {
        const char *name;
        int year;
        // Whether the day before the book opens may change: the first import of a year after
        // another sets its openings there; the same book again, or a year with no book before
        // it, changes nothing there.
        bool openingEveChanges;
    } cases[] = {
        { "a year between others, first time", 2022, true },
        { "the same year again", 2022, false },
        { "a year before every other", 2019, false },
        { "a year after every other", 2025, true },
        { "a year in the middle again", 2021, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString from = QStringLiteral("%1-01-01").arg(c.year);
        const QString to = QStringLiteral("%1-12-31").arg(c.year);
        const QString eve = QStringLiteral("%1-12-31").arg(c.year - 1);
        const QString untouched = rowsOutside(1, from, to, c.openingEveChanges ? eve : from);
        ASSERT_GT(untouched.count(QLatin1Char('|')), 1000);
        const ProgramRun run = import(m_db->target(), book(c.year));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        importInto(embedded, book(c.year));
        EXPECT_EQ(rowsOutside(1, from, to, c.openingEveChanges ? eve : from), untouched);
        for (const int year : { c.year - 1, c.year, c.year + 1 }) {
            for (const char *layout : { "movimento", "saldo" }) {
                SCOPED_TRACE(QStringLiteral("%1 de %2").arg(QLatin1String(layout)).arg(year).toStdString());
                EXPECT_EQ(report(m_db->target(), 1, layout, year), report(embedded, 1, layout, year));
            }
        }
    }
    EXPECT_EQ(report(m_db->target(), 2, "saldo", 2022), report(embedded, 2, "saldo", 2022));
}

// A failure at any point of an import that replaces a year (the book refused at its start, half-way
// through its entries or at its end; the server session killed while the entries or the daily
// totals are being sent) leaves every row of the server as it was: one transaction.
TEST_F(ImporterServerScope, AFailedImportLeavesTheServerAsItWas)
{
    constexpr int lines = 60000;
    for (const QString &path : { book(2023, lines), book(2024, lines), book(2024, 1500, true) })
        importInto(m_db->target(), path);
    const QString before = rowsOutside();
    const QList<QByteArray> good = linesOf(book(2024, lines));
    const auto variant = [&](const QString &name, const std::function<void(QList<QByteArray> &)> &change) {
        QList<QByteArray> changed = good;
        change(changed);
        writeLines(file(name), changed);
        return file(name);
    };
    const auto lineAt = [&](const char *type, double share) {
        qsizetype n = qsizetype(double(good.size()) * share);
        while (!good[n].startsWith(type))
            ++n;
        return n;
    };
    const struct {
        const char *name;
        QString book;
        const char *killDuring; // statement of the import's session to kill it in; null: refused book
    } cases[] = {
        { "refused at its second line",
            variant(QStringLiteral("inicio.txt"), [](auto &b) { b[1] = "quebrada"; }), nullptr },
        { "refused half-way through its entries",
            variant(QStringLiteral("meio.txt"),
                [&](auto &b) { b[lineAt("|I250|", 0.6)] = "|I250|9.9.9.9||1,00|D||1|x||"; }),
            nullptr },
        { "refused at its end", variant(QStringLiteral("fim.txt"), [](auto &b) { b.removeLast(); }),
            nullptr },
        { "killed while sending entry lines", book(2024, lines), "COPY korva_fis.item_lancamento_contabil%" },
        // The same book again leaves every daily total as it is: another book of the year changes them.
        { "killed while sending daily totals", book(2024, lines / 2), "COPY %saldo%" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess importer;
        importer.start(QStringLiteral(IMPORTER), { QStringLiteral("--db"), m_db->target(), c.book });
        ASSERT_TRUE(importer.waitForStarted());
        bool killed = false;
        while (c.killDuring && !killed && importer.state() != QProcess::NotRunning) {
            killed
                = value(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
                                       "datname = current_database() AND pid <> pg_backend_pid() AND "
                                       "state = 'active' AND query LIKE '%1'")
                            .arg(QLatin1String(c.killDuring)))
                      .toInt()
                > 0;
            if (!killed)
                importer.waitForFinished(5);
        }
        ASSERT_TRUE(importer.waitForFinished(300000));
        const QString err = QString::fromUtf8(importer.readAllStandardError());
        if (c.killDuring) {
            ASSERT_TRUE(killed) << "the import ended before its session could be killed";
            EXPECT_EQ(importer.exitCode(), 1) << err.toStdString();
        } else {
            EXPECT_EQ(importer.exitCode(), 2) << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("Nada foi importado"))) << err.toStdString();
        }
        EXPECT_EQ(rowsOutside(), before);
    }
}

// The same books through the native driver and through ODBC leave the runner's figures of an
// embedded file, company by company, a replaced year included.
TEST_F(ImporterServerScope, EveryRouteGivesTheFiguresOfAnEmbeddedFile)
{
    if (const auto reason = TestDatabase::unavailable(Backend::Odbc))
        GTEST_SKIP() << *reason;
    TestDatabase odbcDatabase(Backend::Postgresql);
    // A data source of a private ODBC configuration, made from the test server's one, that names
    // the second database.
    QFile shared(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(shared.open(QIODevice::ReadOnly)) << "no ODBC configuration of the test server";
    QByteArray dataSource = shared.readAll();
    const QByteArray database = QUrl(odbcDatabase.target()).path().mid(1).toUtf8();
    dataSource.replace(QByteArray("Database=movcontabil"), "Database=" + database);
    dataSource.replace(QByteArray("[movcontabil_teste]"), "[mc_teste_importador]");
    ASSERT_TRUE(dataSource.contains("Database=" + database));
    QFile odbcIni(file(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(odbcIni.open(QIODevice::WriteOnly));
    odbcIni.write(dataSource);
    odbcIni.close();
    QProcessEnvironment odbcEnvironment = systemEnvironment();
    odbcEnvironment.insert(QStringLiteral("ODBCINI"), odbcIni.fileName());

    const QString embedded = file(QStringLiteral("livros.db"));
    const QStringList sequence = { book(2024), book(2025, 800, true), book(2025), book(2024, 600, true),
        book(2024, 900), book(2024) };
    for (const QString &path : sequence) {
        SCOPED_TRACE(path.toStdString());
        const ProgramRun onFile = import(embedded, path);
        ASSERT_EQ(onFile.exitCode, 0) << onFile.err.toStdString();
        const ProgramRun native = import(m_db->target(), path);
        ASSERT_EQ(native.exitCode, 0) << native.err.toStdString();
        const ProgramRun odbc = import(QStringLiteral("odbc:mc_teste_importador"), path, odbcEnvironment);
        ASSERT_EQ(odbc.exitCode, 0) << odbc.err.toStdString();
        EXPECT_EQ(native.out, onFile.out);
        EXPECT_EQ(odbc.out, onFile.out);
    }
    for (const int company : { 1, 2 }) {
        for (const int year : { 2024, 2025 }) {
            for (const char *layout : { "movimento", "saldo" }) {
                SCOPED_TRACE(QStringLiteral("empresa %1, %2 de %3")
                                 .arg(company)
                                 .arg(QLatin1String(layout))
                                 .arg(year)
                                 .toStdString());
                const QByteArray expected = report(embedded, company, layout, year);
                EXPECT_GT(expected.count('\n'), 20);
                EXPECT_EQ(report(m_db->target(), company, layout, year), expected);
                EXPECT_EQ(report(odbcDatabase.target(), company, layout, year), expected);
            }
        }
    }
}

} // namespace

} // namespace mc::test
