/*
 * Runs the importer, the report runner and the generator as child processes and judges them by
 * exit status, output and the files they leave. Each test works in its own temporary folder, where
 * sample books are written as Latin-1 text and imported into SQLite files. Refusals are tested
 * with tables of books that differ from a sample in a few lines, so the line numbers in the
 * expected messages depend on the sample's layout, and a checksum taken beforehand shows whether
 * the database changed. Accepted books are judged by the CSV of a report, compared with another
 * import's report or with figures computed here from the book's own I155 lines. Two tests skip
 * themselves, wholly or in part, where the machine lacks root rights or the script program.
 */
#include "SampleBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

namespace mc::test {

namespace {

struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

// A crash is turned into exit code -1, so it cannot pass for one of the statuses 0, 1 or 2 that
// the tests expect. Two minutes (120000 ms) is the limit for one program. Both streams are read
// after the end, from what QProcess collected while waiting.
ProgramRun runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

class ImporterTest : public ::testing::Test {
protected:
    ProgramRun importBook(const QString &book, const QString &database)
    {
        return runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), database, book });
    }
    // Writing under a name already used replaces that file. The tables count on this and reuse
    // livro.txt for case after case; a book still needed later has to be given a name of its own.
    QString writeBook(const SampleBook &book, const QString &name = QStringLiteral("livro.txt"))
    {
        book.write(m_dir.filePath(name), SampleBook::Encoding::Latin1);
        return m_dir.filePath(name);
    }

    QTemporaryDir m_dir;
    // The initializer uses m_dir, so m_dir must stay declared before it. This is just a path: no
    // database exists there until a test imports a book into it.
    QString m_database = m_dir.filePath(QStringLiteral("livros.db"));
};

// Each bad file is refused with exit status 2 and a message naming its line, record and problem,
// whether the database exists (it keeps every byte) or not (it is not created).
TEST_F(ImporterTest, BadFilesAreRefusedWithLineRecordAndProblemAndChangeNothing)
{
    // A good book of another year goes in first, so the database has content that a refused import
    // could damage.
    ASSERT_EQ(importBook(writeBook(SampleBook::load(QStringLiteral("comercio-2025.txt")),
                             QStringLiteral("2025.txt")),
                  m_database)
                  .exitCode,
        0);
    const QByteArray before = fileChecksum(m_database);
    // Loads a new copy on each call, so the edits of one case do not reach the next.
    const auto base = [] { return SampleBook::load(QStringLiteral("comercio-2024.txt")); };
    const struct {
        const char *name;
        SampleBook book;
        const char *message;
    } cases[] = {
        { "not an ECD file", base().replaceLine(1, "|0000|LCDPR|01012024|31122024|"),
            "Linha 1: o arquivo não começa com |0000|LECD|" },
        { "text without pipes", SampleBook().insertAfter(0, "Razão social;CNPJ"),
            "Linha 1: o arquivo não começa com |0000|LECD|" },
        { "empty file", SampleBook(), "Linha 1: o arquivo não começa com |0000|LECD|" },
        { "opening record short of fields",
            base().replaceLine(1, "|0000|LECD|01012024|31122024|Comércio|11444777000161|SP|"),
            "Linha 1, registro 0000: 7 campos, o leiaute pede 23." },
        { "line without pipes", base().insertAfter(20, "I155;1.1.01;;0;D"),
            "Linha 21: a linha deve começar e terminar com \"|\"." },
        { "entry line short of a field", base().replaceLine(46, "|I250|1.1.02||2000,00|D||1|Venda|"),
            "Linha 46, registro I250: 8 campos, o leiaute pede 9." },
        { "impossible date", base().replaceLine(48, "|I200|2|30022024|300,00|N||"),
            "Linha 48, registro I200: data do lançamento (DT_LCTO) inválida: \"30022024\"." },
        { "date outside the book's period", base().replaceLine(48, "|I200|2|20012023|300,00|N||"),
            "Linha 48, registro I200: data do lançamento 20/01/2023 fora do período da escrituração "
            "(01/01/2024 a 31/12/2024)." },
        { "period outside the book's period", base().replaceLine(41, "|I150|01122024|31012025|"),
            "Linha 41, registro I150: período 01/12/2024 a 31/01/2025 fora do período da escrituração" },
        { "amount with thousands separator", base().replaceLine(46, "|I250|1.1.02||2.000,00|D||1|Venda||"),
            "Linha 46, registro I250: valor VL_DC fora do formato" },
        { "amount with three decimals", base().replaceLine(49, "|I250|3.2||300,000|D|||Energia||"),
            "Linha 49, registro I250: valor VL_DC fora do formato" },
        { "negative balance", base().replaceLine(19, "|I155|1.1.01||-1000,00|D|0,00|300,00|700,00|D|"),
            "Linha 19, registro I155: valor VL_SLD_INI fora do formato" },
        { "debits differ from credits", base().replaceLine(47, "|I250|3.1||1999,99|C||1|Venda||"),
            "Linha 45, registro I200: débitos 2.000,00 diferem dos créditos 1.999,99 das partidas." },
        { "entry value differs from its lines", base().replaceLine(45, "|I200|1|10012024|2100,00|N||"),
            "Linha 45, registro I200: valor do lançamento (VL_LCTO) 2.100,00 difere do total das partidas, "
            "2.000,00." },
        { "lines adding up beyond the largest amount",
            base().insertAfter(46, QList<QByteArray>(1100, "|I250|1.1.02||90071992547409,92|D||1|Venda||")),
            "Linha 45, registro I200: as partidas a débito somam mais que 90.071.992.547.409,92, o maior "
            "valor aceito." },
        { "an account's postings adding up beyond what the system holds",
            base().insertAfter(47,
                [] {
                    // Each entry balances and carries the largest accepted amount,
                    // 9007199254740992 cents or 2^53, so each one passes by itself. Their sum on
                    // account 1.1.02 is what fails: 1024 of them reach 2^63, one more than a
                    // signed 64-bit integer holds, and 1100 go beyond that. Numbers from 100
                    // upwards keep clear of the sample's own entries.
                    QList<QByteArray> entries;
                    for (int i = 0; i < 1100; ++i)
                        entries << "|I200|" + QByteArray::number(100 + i) + "|10012024|90071992547409,92|N||"
                                << "|I250|1.1.02||90071992547409,92|D||1|Venda||"
                                << "|I250|3.1||90071992547409,92|C||1|Venda||";
                    return entries;
                }()),
            "Linha 20, registro I155: conta \"1.1.02\", período 01/01/2024 a 31/01/2024: os lançamentos "
            "somam "
            "mais do que o sistema comporta." },
        { "an account's balances over its cost centres adding up beyond what the system holds",
            base().insertAfter(19,
                [] {
                    QList<QByteArray> balances;
                    for (int i = 0; i < 1100; ++i)
                        balances << "|I155|1.1.02|CC" + QByteArray::number(i)
                                + "|90071992547409,92|D|0,00|0,00|90071992547409,92|D|";
                    return balances;
                }()),
            "Linha 1043, registro I155: os saldos da conta \"1.1.02\" neste período somam mais do que o "
            "sistema "
            "comporta." },
        { "entry with one line",
            base()
                .replaceLine(47, "|I250|1.1.02||0,00|C||1|Venda||")
                .replaceLine(46, "|I250|3.1||0,00|D||1|Venda||")
                .removeLine(47),
            "Linha 45, registro I200: o lançamento tem 1 partida(s) (I250); são precisas ao menos duas." },
        { "account not in the chart", base().replaceLine(46, "|I250|1.1.09||2000,00|D||1|Venda||"),
            "Linha 46, registro I250: a conta \"1.1.09\" não existe no plano de contas (I050)." },
        { "synthetic account", base().replaceLine(46, "|I250|1.1||2000,00|D||1|Venda||"),
            "Linha 46, registro I250: a conta \"1.1\" é sintética; lançamentos só em contas analíticas." },
        { "side neither D nor C", base().replaceLine(46, "|I250|1.1.02||2000,00|X||1|Venda||"),
            "Linha 46, registro I250: indicador de débito/crédito (IND_DC) deve ser D ou C, não \"X\"." },
        { "line before any entry", base().insertAfter(44, "|I250|1.1.02||1,00|D|||Solta||"),
            "Linha 45, registro I250: partida sem lançamento: o registro I200 deve vir antes." },
        { "balance that does not add up",
            base().replaceLine(19, "|I155|1.1.01||1000,00|D|0,00|300,00|800,00|D|"),
            "Linha 19, registro I155: saldo final 800,00 D difere de saldo inicial 1.000,00 D + débitos 0,00 "
            "- créditos 300,00 = 700,00 D." },
        { "month's lines differ from the balance",
            base()
                .replaceLine(20, "|I155|1.1.02||5000,00|D|2100,00|0,00|7100,00|D|")
                .replaceLine(26, "|I155|1.1.02||7100,00|D|0,00|500,00|6600,00|D|"),
            "Linha 20, registro I155: conta \"1.1.02\", período 01/01/2024 a 31/01/2024: os lançamentos "
            "somam débitos 2.000,00 e "
            "créditos 0,00, o saldo informa débitos 2.100,00 e créditos 0,00." },
        { "lines in a month without balance",
            base()
                .insertAfter(57, "|I200|6|15032024|10,00|N||")
                .insertAfter(58, "|I250|1.1.01||10,00|D|||Troco||")
                .insertAfter(59, "|I250|1.1.01||10,00|C|||Troco||"),
            "Linha 30, registro I150: a conta \"1.1.01\" tem lançamentos no período 01/03/2024 a 31/03/2024 "
            "(débitos 10,00, créditos 10,00), "
            "mas nenhum saldo I155." },
        { "month not opening with the last closing",
            base().replaceLine(25, "|I155|1.1.01||750,00|D|500,00|0,00|1250,00|D|"),
            "Linha 25, registro I155: conta \"1.1.01\", período 01/02/2024 a 29/02/2024: saldo inicial "
            "750,00 D difere do saldo final do "
            "período anterior, 700,00 D." },
        { "parent account missing", base().replaceLine(9, "|I050|01012020|01|A|3|1.1.01|1.9|Caixa|"),
            "Linha 9, registro I050: a conta superior \"1.9\" não foi definida antes da conta \"1.1.01\"." },
        { "no closing record", base().removeLine(72),
            "Linha 72: o arquivo termina sem o registro de encerramento 9999: está incompleto." },
        { "cut in the middle",
            [&] {
                SampleBook cut = base();
                while (cut.lineCount() > 50)
                    cut.removeLine(cut.lineCount());
                return cut;
            }(),
            "Linha 51: o arquivo termina sem o registro de encerramento 9999" },
    };
    // Each book is tried twice, against the filled database and against a path where none exists.
    // The checksum was taken once before the loop, so damage done by one case also shows in those
    // after it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString book = writeBook(c.book);
        const ProgramRun existing = importBook(book, m_database);
        EXPECT_EQ(existing.exitCode, 2) << existing.out.toStdString();
        EXPECT_TRUE(existing.err.contains(QString::fromUtf8(c.message))) << existing.err.toStdString();
        EXPECT_EQ(fileChecksum(m_database), before);
        const QString fresh = m_dir.filePath(QStringLiteral("novo.db"));
        EXPECT_EQ(importBook(book, fresh).exitCode, 2);
        // The wildcard also covers side files that SQLite names after the database, such as
        // novo.db-journal.
        EXPECT_EQ(QDir(m_dir.path()).entryList({ QStringLiteral("novo.db*") }, QDir::Files), QStringList());
    }
}

// The book used here is a good one, so each refusal comes from the arguments or the files. Status
// 2 stands for a wrong command line, status 1 for a file or folder that cannot be used.
TEST_F(ImporterTest, ArgumentsHelpAndFilesThatCannotBeUsed)
{
    const ProgramRun help = runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--help") });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Uso: movcontabil-importar --db ARQUIVO ECD.txt")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("Situação de saída")));

    const QString book = writeBook(SampleBook::load(QStringLiteral("comercio-2024.txt")));
    const struct {
        const char *name;
        QStringList arguments;
        int status;
        const char *message;
    } cases[] = {
        { "no database", { book }, 2, "Informe o banco de dados com --db ARQUIVO." },
        { "no book", { QStringLiteral("--db"), m_database }, 2, "Informe o arquivo ECD a importar." },
        { "unknown option", { QStringLiteral("--db"), m_database, QStringLiteral("--rapido"), book }, 2,
            "Opção desconhecida: \"--rapido\"." },
        { "missing book",
            { QStringLiteral("--db"), m_database, m_dir.filePath(QStringLiteral("nao-existe.txt")) }, 1,
            "Não foi possível ler o arquivo" },
        { "missing folder",
            { QStringLiteral("--db"), m_dir.filePath(QStringLiteral("pasta/livros.db")), book }, 1,
            "A pasta do banco de dados não existe" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(QStringLiteral(IMPORTER), c.arguments);
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // Nothing in this test imports successfully into m_database, so a file at that path could
        // come from nowhere but a refused run.
        EXPECT_FALSE(QFile::exists(m_database));
    }

    // A file that is not this system's database is left alone.
    const QString foreign = m_dir.filePath(QStringLiteral("outro.db"));
    // The foreign database is made through the SQLite library itself: a valid file with a table of
    // its own, so it cannot be turned away merely for being unreadable.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(foreign).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE notas (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing comes before the checksum, so the file is complete on disk and this connection holds
    // no lock when the importer opens it.
    sqlite3_close(other);
    const QByteArray foreignBefore = fileChecksum(foreign);
    const ProgramRun refused = importBook(book, foreign);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("não é um banco de dados deste sistema")))
        << refused.err.toStdString();
    EXPECT_EQ(fileChecksum(foreign), foreignBefore);
}

// QProcess connects the child through pipes, so the first run shows the behaviour without a
// terminal: nothing at all on the error stream and a summary on the output.
TEST_F(ImporterTest, APipeStaysQuietAndATerminalSeesProgress)
{
    const QString book = writeBook(SampleBook::load(QStringLiteral("comercio-2024.txt")));
    const ProgramRun piped = importBook(book, m_database);
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.err, QString());
    EXPECT_TRUE(piped.out.contains(QStringLiteral("Lançamentos: 5 (1 de encerramento), 12 partidas")))
        << piped.out.toStdString();

    // Skipping here does not undo the checks above; they have already run. What is left out is the
    // part that needs a terminal.
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    // The script program hands this text to a shell, hence the single quotes around each path. A
    // separate database, tty.db, makes this a first import like the one through the pipe.
    const QString command
        = QStringLiteral("'%1' --db '%2' '%3'")
              .arg(QStringLiteral(IMPORTER), m_dir.filePath(QStringLiteral("tty.db")), book);
    // Of the options, q silences script's own messages, e.g. its start line, e passes on the exit
    // status of the importer and c gives the command; the recording goes to /dev/null. A
    // pseudo-terminal merges both streams of the importer, so the progress text is looked for in
    // out.
    const ProgramRun terminal = runProgram(
        QStringLiteral("script"), { QStringLiteral("-qec"), command, QStringLiteral("/dev/null") });
    EXPECT_EQ(terminal.exitCode, 0);
    EXPECT_TRUE(terminal.out.contains(QStringLiteral("Importando: 100%"))) << terminal.out.toStdString();
}

// One I155 per account, cost centre and period: a second one is refused with both its line and the
// first one's, wherever it lies, also when it is the account's only balance of the book (it used to
// double the opening). The same account in a later period or under other cost centres is a book
// like any other: the same report as the book with one balance.
TEST_F(ImporterTest, ASecondBalanceOfAnAccountCostCentreAndPeriodIsRefused)
{
    ASSERT_EQ(importBook(writeBook(SampleBook::load(QStringLiteral("comercio-2025.txt")),
                             QStringLiteral("2025.txt")),
                  m_database)
                  .exitCode,
        0);
    const QByteArray before = fileChecksum(m_database);
    // 2.1 without its February balance: January's is its only I155 in the book.
    const auto base = [] { return SampleBook::load(QStringLiteral("comercio-2024.txt")).removeLine(27); };
    const QByteArray capital = base().line(21);
    const QByteArray cash = base().line(19);
    const struct {
        const char *name;
        SampleBook book;
        const char *message;
    } refused[] = {
        { "next to the first, the account's only balance", base().insertAfter(21, capital),
            "Linha 22, registro I155: saldo repetido: a conta \"2.1\" já tem um I155 neste período "
            "(01/01/2024 a 31/01/2024), na linha 21;" },
        { "at the end of the period", base().insertAfter(23, cash),
            "Linha 24, registro I155: saldo repetido: a conta \"1.1.01\" já tem um I155 neste período "
            "(01/01/2024 a 31/01/2024), na linha 19;" },
        { "the same cost centre twice",
            base()
                .replaceLine(21, "|I155|2.1|CC1|4000,00|C|0,00|0,00|4000,00|C|")
                .insertAfter(21, "|I155|2.1|CC1|2000,00|C|0,00|0,00|2000,00|C|"),
            "Linha 22, registro I155: saldo repetido: a conta \"2.1\", centro de custos \"CC1\", já tem um "
            "I155 neste período (01/01/2024 a 31/01/2024), na linha 21;" },
        { "a third balance with the second's cost centre",
            base()
                .replaceLine(21, "|I155|2.1|CC1|3000,00|C|0,00|0,00|3000,00|C|")
                .insertAfter(21, "|I155|2.1|CC2|2000,00|C|0,00|0,00|2000,00|C|")
                .insertAfter(23, "|I155|2.1|CC2|1000,00|C|0,00|0,00|1000,00|C|"),
            "Linha 24, registro I155: saldo repetido: a conta \"2.1\", centro de custos \"CC2\", já tem um "
            "I155 neste período (01/01/2024 a 31/01/2024), na linha 22;" },
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const QString book = writeBook(c.book);
        const ProgramRun existing = importBook(book, m_database);
        EXPECT_EQ(existing.exitCode, 2) << existing.out.toStdString();
        EXPECT_TRUE(existing.err.contains(QString::fromUtf8(c.message))) << existing.err.toStdString();
        EXPECT_EQ(fileChecksum(m_database), before);
        const QString fresh = m_dir.filePath(QStringLiteral("novo.db"));
        EXPECT_EQ(importBook(book, fresh).exitCode, 2);
        EXPECT_FALSE(QFile::exists(fresh));
    }

    // Imports the book into a database named after it and returns the balance report followed by
    // the movement report as one text. The second report overwrites the CSV of the first, which
    // has been read by then. Each call needs its own name, otherwise it would import into the
    // database of an earlier book.
    const auto reports = [&](const SampleBook &book, const QString &name) {
        const QString database = m_dir.filePath(name + QStringLiteral(".db"));
        const ProgramRun imported = importBook(writeBook(book, name + QStringLiteral(".txt")), database);
        EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        QByteArray both;
        for (const char *layout : { "saldo", "movimento" }) {
            const QString csv = m_dir.filePath(name + QStringLiteral(".csv"));
            const ProgramRun report = runProgram(QStringLiteral(RUNNER),
                { QStringLiteral("--db"), database, QStringLiteral("--empresa"), QStringLiteral("1"),
                    QStringLiteral("--filiais"), QStringLiteral("0"), QStringLiteral("--mes"),
                    QStringLiteral("12"), QStringLiteral("--ano"), QStringLiteral("2024"),
                    QStringLiteral("--tipo"), QLatin1String(layout), QStringLiteral("--csv"), csv });
            EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
            QFile file(csv);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            both += file.readAll();
        }
        return both;
    };
    const QByteArray expected = reports(base(), QStringLiteral("um-saldo"));
    // Makes sure the reference holds the real figure before other reports are compared with it:
    // the credit balance of 6000,00 appears as a negative amount with a decimal point.
    EXPECT_TRUE(expected.contains(";-6000.00;")) << expected.toStdString();
    // Each variant must give the same bytes as the single balance. The cost centres split it into
    // 4000 + 2000 or 1000 + 2000 + 3000, with CC3 placed at the end of January, away from the
    // others. In the last case the January line is repeated among the February balances, where it
    // opens with the closing of January and has no movement, so no figure changes.
    const struct {
        const char *name;
        SampleBook book;
    } accepted[] = {
        { "two cost centres",
            base()
                .replaceLine(21, "|I155|2.1|CC1|4000,00|C|0,00|0,00|4000,00|C|")
                .insertAfter(21, "|I155|2.1|CC2|2000,00|C|0,00|0,00|2000,00|C|") },
        { "three cost centres far apart",
            base()
                .replaceLine(21, "|I155|2.1|CC1|1000,00|C|0,00|0,00|1000,00|C|")
                .insertAfter(21, "|I155|2.1|CC2|2000,00|C|0,00|0,00|2000,00|C|")
                .insertAfter(24, "|I155|2.1|CC3|3000,00|C|0,00|0,00|3000,00|C|") },
        { "the account again in a later period", base().insertAfter(26, capital) },
    };
    int number = 0;
    for (const auto &c : accepted) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reports(c.book, QStringLiteral("aceito-%1").arg(++number)), expected);
    }
}

// Bytes 18 and 19 of SQLite's header: 1 for the rollback journal, 2 for WAL.
QByteArray journalModeBytes(const QString &database)
{
    // Reads the first 20 bytes and drops 18, which leaves bytes 18 and 19. A file that cannot be
    // opened gives an empty array, which equals neither of the two modes.
    QFile file(database);
    return file.open(QIODevice::ReadOnly) ? file.read(20).mid(18) : QByteArray();
}

// Returns nothing because ASSERT_EQ needs a void function. WAL mode is recorded in the database
// file itself, so it is still in force when the importer opens the file later.
void setJournalMode(const QString &database, const char *pragma)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, pragma, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Every database the programs write is left in rollback-journal mode: a new one the importer
// makes, one in WAL mode it imports into, a generated one. A report on each then leaves the
// folder as it was.
TEST_F(ImporterTest, DatabasesAreLeftInRollbackJournalMode)
{
    const QByteArray rollback("\x01\x01", 2);
    const QString book2024 = writeBook(SampleBook::load(QStringLiteral("comercio-2024.txt")));
    const QString book2025
        = writeBook(SampleBook::load(QStringLiteral("comercio-2025.txt")), QStringLiteral("2025.txt"));
    // The databases get a folder of their own, while books and CSV files stay outside it, so the
    // listings below show nothing but the databases and whatever files SQLite might leave beside
    // them.
    const QString folder = m_dir.filePath(QStringLiteral("bancos"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString imported = folder + QStringLiteral("/importado.db");
    ASSERT_EQ(importBook(book2024, imported).exitCode, 0);
    EXPECT_EQ(journalModeBytes(imported), rollback);

    // This database is made by an import, switched to WAL by hand and checked to be in that mode.
    // Without that check the second import could pass without having had anything to change back.
    const QString wal = folder + QStringLiteral("/wal.db");
    ASSERT_EQ(importBook(book2024, wal).exitCode, 0);
    setJournalMode(wal, "PRAGMA journal_mode = WAL");
    ASSERT_EQ(journalModeBytes(wal), QByteArray("\x02\x02", 2));
    ASSERT_EQ(importBook(book2025, wal).exitCode, 0);
    EXPECT_EQ(journalModeBytes(wal), rollback);

    // Without --ecd the generator writes a database rather than a book.
    const QString generated = folder + QStringLiteral("/gerado.db");
    const ProgramRun generation = runProgram(QStringLiteral(GENERATOR),
        { QStringLiteral("--saida"), generated, QStringLiteral("--contas"), QStringLiteral("30"),
            QStringLiteral("--linhas"), QStringLiteral("300") });
    ASSERT_EQ(generation.exitCode, 0) << generation.err.toStdString();
    EXPECT_EQ(journalModeBytes(generated), rollback);

    // The names are in alphabetical order because the listing is sorted by name. A left-over such
    // as wal.db-wal or wal.db-shm would make the lists differ.
    const QStringList files
        = { QStringLiteral("gerado.db"), QStringLiteral("importado.db"), QStringLiteral("wal.db") };
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    // A report must leave both the list of files and the bytes of the database as they were.
    for (const QString &database : { imported, wal, generated }) {
        SCOPED_TRACE(database.toStdString());
        const QByteArray before = fileChecksum(database);
        const ProgramRun report = runProgram(QStringLiteral(RUNNER),
            { QStringLiteral("--db"), database, QStringLiteral("--empresa"), QStringLiteral("1"),
                QStringLiteral("--mes"), QStringLiteral("12"), QStringLiteral("--ano"),
                QStringLiteral("2024"), QStringLiteral("--csv"),
                m_dir.filePath(QStringLiteral("relatorio.csv")) });
        EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
        EXPECT_EQ(fileChecksum(database), before);
    }
}

// A database that cannot be written for want of space: exit status 1, the old file as it was,
// no half-built new one, at several sizes of free space.
TEST_F(ImporterTest, FullDiskLeavesNoDatabaseBehind)
{
    // Mounting needs root; without it the whole test is skipped before anything is written.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    SampleBook big = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    // Adds 3000 entries of three lines each, 9000 lines in all, so that the database outgrows even
    // the largest disk below. Their amounts are zero and change no balance, which leaves lack of
    // space (status 1) and not a bad book (status 2) as the reason to fail. Each round inserts at
    // the same place, so the entry numbers run downwards in the file, from 3099 to 100.
    for (int i = 0; i < 3000; ++i)
        big.insertAfter(57, "|I200|" + QByteArray::number(100 + i) + "|14062024|0,00|N||")
            .insertAfter(58, "|I250|1.1.02||0,00|D|||Lançamento de valor zero para encher o disco||")
            .insertAfter(59, "|I250|1.1.01||0,00|C|||Lançamento de valor zero para encher o disco||");
    const QString book = writeBook(big);
    // The mount point lies inside the temporary folder, but the book is stored outside it, so the
    // database alone is short of space.
    const QString full = m_dir.filePath(QStringLiteral("cheio"));
    // Different sizes let the space run out at different points of the import.
    for (const char *size : { "16k", "64k", "256k" }) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(QDir().mkpath(full));
        // After the mount succeeds, the checks in the loop are all EXPECT. An ASSERT there would
        // return early and leave the tmpfs mounted inside the folder that has to be deleted at the
        // end.
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0,
                      (QByteArray("size=") + size).constData()),
            0);
        const QString fresh = full + QStringLiteral("/novo.db");
        const ProgramRun run = importBook(book, fresh);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        // The folder has to be listed before unmounting, because its contents disappear with the
        // tmpfs.
        EXPECT_EQ(QDir(full).entryList(QDir::Files), QStringList());
        ::umount(QFile::encodeName(full).constData());
    }
}

// The book's own balances (I155) per account and month, signed, debit positive: the opening and
// the movement (debits minus credits). A month without an I155 carries the last closing over.
struct BookFigures {
    // Keyed by account code, in cents, with index 0 for January. Months before the first I155 of
    // an account stay zero.
    std::map<QString, std::array<std::int64_t, 12>> opening;
    // Same keys and indexes as the opening; a month without an I155 keeps a movement of zero.
    std::map<QString, std::array<std::int64_t, 12>> movement;
};

// Dropping the comma turns an amount into cents: 1000,00 with D gives 100000 and 300,00 with C
// gives -30000. This holds for amounts written with exactly two decimals. Any side other than C
// counts as debit.
std::int64_t centsOf(const QByteArray &text, const QByteArray &side)
{
    QByteArray digits = text;
    digits.replace(',', "");
    return side == "C" ? -digits.toLongLong() : digits.toLongLong();
}

// Walks the book once, keeping the last closing and the last month seen for each account. It
// expects an I150 before the first I155, since month is -1 until then, and one I155 per account
// and month: figures are assigned, not added, so balances split over cost centres would overwrite
// each other.
BookFigures figuresOf(const SampleBook &book)
{
    BookFigures figures;
    std::map<QString, std::int64_t> closing;
    std::map<QString, int> seen;
    int month = -1;
    for (int n = 1; n <= book.lineCount(); ++n) {
        // Lines begin with a pipe, so field 0 is empty and field 1 is the record name. In an I155,
        // field 2 is the account, 4 and 5 are the opening with its side, 6 the debits, 7 the
        // credits, 8 and 9 the closing with its side.
        const QList<QByteArray> fields = book.line(n).split('|');
        // The month comes from the start date of the period, written as day, month, year: 01022024
        // gives 02 and so index 1. It holds for the I155 lines that follow, until the next I150.
        if (fields.value(1) == "I150")
            month = fields.value(2).mid(2, 2).toInt() - 1;
        if (fields.value(1) != "I155")
            continue;
        const QString account = QString::fromUtf8(fields.value(2));
        // Fills the months skipped since the account's last balance. With balances in January (0)
        // and April (3), February and March open with the January closing. For an account not seen
        // before, the loop starts at January and the closing is still zero. It must run before
        // closing is updated below.
        for (int m = seen.count(account) ? seen[account] + 1 : 0; m < month; ++m)
            figures.opening[account][std::size_t(m)] = closing[account];
        // For 1.1.01 in January, with opening 1000,00 D, no debits and credits of 300,00, this
        // stores an opening of 100000 and a movement of -30000, and the closing becomes 70000.
        figures.opening[account][std::size_t(month)] = centsOf(fields.value(4), fields.value(5));
        // Giving the credits the side C makes them negative, so the sum is debits minus credits.
        figures.movement[account][std::size_t(month)]
            = centsOf(fields.value(6), "D") + centsOf(fields.value(7), "C");
        closing[account] = centsOf(fields.value(8), fields.value(9));
        seen[account] = month;
    }
    // Months after the last balance of an account open with its last closing: when that is
    // February (1), March to December (2 to 11) are filled.
    for (const auto &[account, last] : seen)
        for (int m = last + 1; m < 12; ++m)
            figures.opening[account][std::size_t(m)] = closing[account];
    return figures;
}

// Report rows by classification: the twelve month columns in cents.
std::map<QString, std::array<std::int64_t, 12>> reportRows(const QString &csvPath)
{
    QFile file(csvPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, std::array<std::int64_t, 12>> rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first line holds the column headings. Pieces with fewer than 14 cells are passed over,
    // among them the empty one after the final line end.
    for (const QByteArray &line : lines.mid(1)) {
        const QList<QByteArray> cells = line.split(';');
        if (cells.size() < 14)
            continue;
        std::array<std::int64_t, 12> months {};
        // Cell 0 is the classification and cell 1 is not used; the months are in cells 2 to 13.
        // Rounding is needed because a double may fall just short of the cent: 0.29 times 100
        // gives 28.999..., which would be cut to 28.
        for (int i = 0; i < 12; ++i)
            months[std::size_t(i)] = qRound64(cells.at(2 + i).toDouble() * 100);
        rows[QString::fromUtf8(cells.at(0))] = months;
    }
    return rows;
}

// The expected figures come straight from the text of the book, without the importer or its
// database, so a mistake in the import or in the report cannot hide by being on both sides.
TEST_F(ImporterTest, TheReportOnTheImportedBookReproducesItsMonthlyBalancesAndMovements)
{
    const SampleBook book = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    const ProgramRun imported = importBook(writeBook(book), m_database);
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const BookFigures figures = figuresOf(book);

    for (const bool balance : { true, false }) {
        SCOPED_TRACE(balance ? "saldo" : "movimento");
        const QString csv
            = m_dir.filePath(balance ? QStringLiteral("saldo.csv") : QStringLiteral("movimento.csv"));
        // Accounts without movement are asked for, so their rows can be compared as well.
        const ProgramRun report = runProgram(QStringLiteral(RUNNER),
            { QStringLiteral("--db"), m_database, QStringLiteral("--empresa"), QStringLiteral("1"),
                QStringLiteral("--filiais"), QStringLiteral("0"), QStringLiteral("--mes"),
                QStringLiteral("12"), QStringLiteral("--ano"), QStringLiteral("2024"),
                QStringLiteral("--tipo"), balance ? QStringLiteral("saldo") : QStringLiteral("movimento"),
                QStringLiteral("--mostrar-sem-movimento"), QStringLiteral("--csv"), csv });
        ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
        const auto rows = reportRows(csv);
        // A month column of the balance report is compared with the opening of that month, not its
        // closing; the movement report is compared with debits minus credits. Inside the loop this
        // name hides the sample book of the same name.
        const auto &book = balance ? figures.opening : figures.movement;
        // Every account of the chart, analytic or synthetic, against the sum of the analytic
        // accounts its classification begins.
        const QStringList chart = { QStringLiteral("1"), QStringLiteral("1.1"), QStringLiteral("1.1.01"),
            QStringLiteral("1.1.02"), QStringLiteral("2"), QStringLiteral("2.1"), QStringLiteral("2.2"),
            QStringLiteral("3"), QStringLiteral("3.1"), QStringLiteral("3.2") };
        for (const QString &account : chart) {
            SCOPED_TRACE(account.toStdString());
            std::array<std::int64_t, 12> expected {};
            // An account takes its own figures and those of the accounts below it. The dot added
            // to the prefix keeps the match on whole levels: 1.1 takes in 1.1.01 and 1.1.02, but
            // would not take in 1.10.
            for (const auto &[analytic, months] : book)
                if (analytic == account || analytic.startsWith(account + QLatin1Char('.')))
                    for (int m = 0; m < 12; ++m)
                        expected[std::size_t(m)] += months[std::size_t(m)];
            const auto row = rows.find(account);
            if (row == rows.end()) {
                // An account may be absent from the report when all its twelve expected figures
                // are zero; otherwise the comparison with zeros fails here.
                EXPECT_EQ(expected, (std::array<std::int64_t, 12> {})) << "account missing from the report";
                continue;
            }
            EXPECT_EQ(row->second, expected);
        }
    }
}

} // namespace

} // namespace mc::test
