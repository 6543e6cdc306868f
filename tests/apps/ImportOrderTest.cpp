// Books imported in any order, a period imported again with another book: through the real
// importer and runner, the company's figures are those of a new database into which the books
// that remain are imported oldest first. The runner's CSV (both layouts, several months and years)
// and every daily total must match, and each day's totals must still balance.

#include "SampleBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace mc::test {

namespace {

struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

ProgramRun runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << program.toStdString();
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Rows of a query on a database file, each as its columns joined by '|'.
QStringList rowsOf(const QString &database, const char *sql)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
        rows << columns.join(QLatin1Char('|'));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The company's daily totals by account classification, so that two databases whose accounts were
// numbered in another order compare.
const char *const dailyTotals
    = "SELECT C.CLASSIFICACAO, S.ID_FILIAL, S.DATA, printf('%.2f', S.TOTAL_DEBITO), "
      "printf('%.2f', S.TOTAL_CREDITO) FROM SALDO_CONTA S JOIN CONTA_CONTABIL C "
      "ON C.CODIGO_CONTA_CONTABIL = S.CODIGO_CONTA_CONTABIL ORDER BY 1, 2, 3";
const char *const unbalancedDays = "SELECT DATA, round(TOTAL(TOTAL_DEBITO) - TOTAL(TOTAL_CREDITO), 2) "
                                   "FROM SALDO_CONTA GROUP BY DATA "
                                   "HAVING round(TOTAL(TOTAL_DEBITO) - TOTAL(TOTAL_CREDITO), 2) <> 0";
const char *const entries = "SELECT L.DATA, L.NUMERO, C.CLASSIFICACAO, I.TIPO, printf('%.2f', I.VALOR) "
                            "FROM LANCAMENTO_CONTABIL L JOIN ITEM_LANCAMENTO_CONTABIL I "
                            "ON I.ID_LANCAMENTO_CONTABIL = L.ID_LANCAMENTO_CONTABIL JOIN CONTA_CONTABIL C "
                            "ON C.CODIGO_CONTA_CONTABIL = I.CODIGO_CONTA_CONTABIL ORDER BY 1, 2, 3, 4, 5";

class ImportOrderTest : public ::testing::Test {
protected:
    // The sample book with its cash account under another code: the book's chart no longer has
    // 1.1.01, which opened the year with 1.000,00.
    QString cashRenamed2024()
    {
        SampleBook book = SampleBook::load(QStringLiteral("comercio-2024.txt"));
        for (int n = 1; n <= book.lineCount(); ++n)
            if (book.line(n).contains("|1.1.01|"))
                book.replaceLine(n, QByteArray(book.line(n)).replace("|1.1.01|", "|1.1.03|"));
        return write(book, QStringLiteral("comercio-2024-caixa-nova.txt"));
    }
    QString sample(const QString &name) { return write(SampleBook::load(name), name); }
    QString write(const SampleBook &book, const QString &name)
    {
        book.write(m_dir.filePath(name), SampleBook::Encoding::Latin1);
        return m_dir.filePath(name);
    }
    // A book of the generator: a chart of the given size, entries over the twelve months. Charts of
    // 200 accounts and more open with balances; charts of fewer than 20 have a code that begins
    // codes of larger charts (1.1.1.1.1 and 1.1.1.1.10), which the report rolls up as parent and
    // child.
    QString generated(int year, int accounts, int lines, int seed)
    {
        const QString path
            = m_dir.filePath(QStringLiteral("gerado-%1-%2-%3.txt").arg(year).arg(accounts).arg(seed));
        if (!QFile::exists(path)) {
            const ProgramRun run = runProgram(QStringLiteral(GENERATOR),
                { QStringLiteral("--ecd"), QStringLiteral("--saida"), path, QStringLiteral("--contas"),
                    QString::number(accounts), QStringLiteral("--linhas"), QString::number(lines),
                    QStringLiteral("--ano"), QString::number(year), QStringLiteral("--semente"),
                    QString::number(seed) });
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        }
        return path;
    }
    // Imports the books in order into a new database; returns the last import's summary.
    QString importAll(const QString &database, const QStringList &books)
    {
        QString summary;
        for (const QString &book : books) {
            const ProgramRun run
                = runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), database, book });
            EXPECT_EQ(run.exitCode, 0)
                << QFileInfo(book).fileName().toStdString() << ": " << run.err.toStdString();
            summary = run.out;
        }
        return summary;
    }
    QByteArray report(const QString &database, const char *layout, int month, int year)
    {
        const QString csv = m_dir.filePath(QStringLiteral("relatorio.csv"));
        QFile::remove(csv);
        const ProgramRun run = runProgram(QStringLiteral(RUNNER),
            { QStringLiteral("--db"), database, QStringLiteral("--empresa"), QStringLiteral("1"),
                QStringLiteral("--filiais"), QStringLiteral("0"), QStringLiteral("--mes"),
                QString::number(month), QStringLiteral("--ano"), QString::number(year),
                QStringLiteral("--tipo"), QLatin1String(layout), QStringLiteral("--csv"), csv });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return contents(csv);
    }
    // The figures of the database after the sequence against those of a new one after the
    // reference order.
    void expectSameFigures(const QString &database, const QString &reference)
    {
        for (const int year : { 2024, 2025 }) {
            for (const int month : { 1, 6, 12 }) {
                for (const char *layout : { "movimento", "saldo" }) {
                    SCOPED_TRACE(QStringLiteral("%1 %2/%3")
                                     .arg(QLatin1String(layout))
                                     .arg(month)
                                     .arg(year)
                                     .toStdString());
                    const std::string expected = report(reference, layout, month, year).toStdString();
                    EXPECT_EQ(report(database, layout, month, year).toStdString(), expected);
                }
            }
        }
        EXPECT_EQ(rowsOf(database, dailyTotals), rowsOf(reference, dailyTotals));
        EXPECT_EQ(rowsOf(database, entries), rowsOf(reference, entries));
        EXPECT_EQ(rowsOf(database, unbalancedDays), rowsOf(reference, unbalancedDays));
    }

    QTemporaryDir m_dir;
};

TEST_F(ImportOrderTest, AnyOrderOfImportsGivesTheFiguresOfTheRemainingBooksImportedOldestFirst)
{
    const QString book2024 = sample(QStringLiteral("comercio-2024.txt"));
    const QString book2025 = sample(QStringLiteral("comercio-2025.txt"));
    const QString renamed2024 = cashRenamed2024();
    const QString big2024 = generated(2024, 400, 3000, 1);
    const QString small2024 = generated(2024, 200, 300, 2);
    const QString other2024 = generated(2024, 300, 800, 3);
    const QString year2025 = generated(2025, 250, 1000, 4);
    // Books that follow each other (each year opens with the last one's closing) leave every day
    // balanced; unrelated years leave the difference on the day before the later one opens.
    const struct {
        const char *name;
        QStringList sequence;
        QStringList reference;
        bool balanced;
    } cases[] = {
        { "a book without an account replaces the year", { book2024, renamed2024 }, { renamed2024 }, true },
        { "the fuller book back again", { renamed2024, book2024 }, { book2024 }, true },
        { "the first year replaced after the next", { book2024, book2025, renamed2024 },
            { renamed2024, book2025 }, false },
        { "the next year first", { book2025, book2024 }, { book2024, book2025 }, true },
        { "every book twice", { book2024, book2025, book2024, book2025 }, { book2024, book2025 }, true },
        { "a large book followed by a small one", { big2024, small2024 }, { small2024 }, true },
        { "a small book followed by a large one", { small2024, big2024 }, { big2024 }, true },
        { "a year, the next, the first again with another book", { big2024, year2025, other2024 },
            { other2024, year2025 }, false },
        { "the next year first, then two books of the first", { year2025, small2024, big2024 },
            { big2024, year2025 }, false },
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString database = m_dir.filePath(QStringLiteral("sequencia-%1.db").arg(++number));
        const QString reference = m_dir.filePath(QStringLiteral("referencia-%1.db").arg(number));
        importAll(database, c.sequence);
        importAll(reference, c.reference);
        expectSameFigures(database, reference);
        if (c.balanced)
            EXPECT_EQ(rowsOf(database, unbalancedDays), QStringList());
    }
}

// The small case in numbers: the cash account is gone from the new book's chart, stays in the
// company's chart, and takes nothing from the book it replaced; the summary says what went.
TEST_F(ImportOrderTest, AnAccountGoneFromTheNewChartKeepsNothingOfTheReplacedBook)
{
    const QString database = m_dir.filePath(QStringLiteral("livros.db"));
    importAll(database, { sample(QStringLiteral("comercio-2024.txt")) });
    const QString summary = importAll(database, { cashRenamed2024() });
    EXPECT_TRUE(
        summary.contains(QStringLiteral("Substituídos: 5 lançamentos importados antes no mesmo período")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Removidos do período substituído: 12 partidas e 3 saldos "
                                                "iniciais (1 de contas fora do novo plano)")))
        << summary.toStdString();
    EXPECT_EQ(rowsOf(database, "SELECT DESCRICAO FROM CONTA_CONTABIL WHERE CLASSIFICACAO = '1.1.01'"),
        QStringList { QStringLiteral("Caixa") });
    EXPECT_EQ(rowsOf(database,
                  "SELECT COUNT(*) FROM SALDO_CONTA S JOIN CONTA_CONTABIL C USING (CODIGO_CONTA_CONTABIL) "
                  "WHERE C.CLASSIFICACAO = '1.1.01'"),
        QStringList { QStringLiteral("0") });
    // "Ativo" opens January with the cash under its new code and the bank, 1.000,00 + 5.000,00, and
    // February with 700,00 + 7.000,00: nothing more.
    const QByteArray balances = report(database, "saldo", 2, 2024);
    QList<QByteArray> ativo;
    for (const QByteArray &line : balances.split('\n'))
        if (line.startsWith("1;"))
            ativo = line.trimmed().split(';');
    ASSERT_EQ(ativo.size(), 14) << balances.toStdString();
    EXPECT_EQ(ativo.mid(12), (QList<QByteArray> { "6000.00", "7700.00" })) << balances.toStdString();
}

} // namespace

} // namespace mc::test
