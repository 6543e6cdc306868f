// The trial balance through the real importer and runner. On a book imported from an ECD file,
// every month's trial balance is the book's own I155 of that month, read here from the file
// (synthetic accounts as the sums of their analytic descendants), a range of months is the first
// month's opening, the summed movement and the last month's closing, a single month agrees with
// the monthly report's balance layout, the workbook holds the CSV's figures in the chart's tree,
// and the CSV is the same on the embedded database, PostgreSQL and ODBC.

#include "SampleBook.h"
#include "TestDatabase.h"
#include "WorkbookReader.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace mc::test {

namespace {

// What the tests need from a finished child process: its exit code, or -1 if it did not exit
// normally, and its error output for failure messages.
struct ProgramRun {
    int exitCode;
    QString err;
};

// Runs a program to its end and waits up to 300000 ms, five minutes. The environment defaults to
// the test's own; the ODBC test passes a changed one.
ProgramRun runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << program.toStdString();
    // A crash becomes -1, so it can match neither the 0 nor the 2 that the tests expect.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardError()) };
}

// Gives an empty array when the file can't be opened; figuresOf then fails on the missing header
// line.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Cents of "1234,56" (the book) or "-1234.56" (the CSV).
qint64 cents(QByteArray text)
{
    text.replace(',', '.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    // Rounded, since a product can fall just short: 4.35 * 100 is 434.99999999999994 and must
    // count as 435.
    return qRound64(value * 100);
}

// An account's trial balance figures in cents: balances signed (debit positive).
struct Figures {
    // Whole cents, so sums stay exact and the defaulted comparison can be used. In a consistent
    // set, opening + debits - credits equals closing.
    qint64 opening = 0;
    qint64 debits = 0;
    qint64 credits = 0;
    qint64 closing = 0;
    bool operator==(const Figures &) const = default;
};

// Lets GoogleTest print the four numbers when a comparison fails, instead of the raw bytes of the
// struct.
std::ostream &operator<<(std::ostream &out, const Figures &f)
{
    return out << "{" << f.opening << ", " << f.debits << ", " << f.credits << ", " << f.closing << "}";
}

// The book as the file states it: its chart and each month's I155 per analytic account, cost
// centres summed; an account without I155 in a month keeps its balance and has no movement.
struct Book {
    // Kept in file order, synthetic and analytic accounts alike; the map below tells them apart.
    QStringList chart; // every I050 classification
    QMap<QString, bool> analytic;
    std::vector<QMap<QString, Figures>> months; // [0]: January

    // Goes through the file once, keeping the last known balance of each account, and builds one
    // map per I150. It relies on the order of the records: the chart must come before the first
    // I150, and an I150 before its I155 lines.
    static Book read(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        Book book;
        // The latest closing per account, carried into the next month. An account not seen yet
        // reads as 0.
        QMap<QString, qint64> balance;
        QSet<QString> stated; // the accounts with an I155 in the current month
        while (!file.atEnd()) {
            // A line starts with the separator, so f[0] is empty and the record type is f[1]:
            // "|I990|5|" splits into "", "I990", "5", "".
            const QList<QByteArray> f = file.readLine().trimmed().split('|');
            if (f.size() < 3)
                continue;
            if (f[1] == "I050") {
                const QString code = QString::fromLatin1(f[6]);
                book.chart << code;
                book.analytic[code] = f[4] == "A";
            } else if (f[1] == "I150") {
                // Opens a new month with the analytic accounts at their carried balance. An
                // account that closed January at 50000 and has no I155 in February stays { 50000,
                // 0, 0, 50000 }.
                book.months.emplace_back();
                stated.clear();
                for (const QString &code : book.chart) {
                    // Synthetic accounts get no figures here; expected() derives them from their
                    // descendants.
                    if (book.analytic[code])
                        book.months.back()[code] = { balance[code], 0, 0, balance[code] };
                }
            } else if (f[1] == "I155") {
                const QString code = QString::fromLatin1(f[2]);
                // Needs a month already opened by an I150, since back() on an empty vector is
                // undefined.
                Figures &month = book.months.back()[code];
                // The first I155 of the account this month replaces the carried figures; the
                // others (cost centres) add to it.
                if (!stated.contains(code))
                    month = {};
                stated.insert(code);
                // The amount in the file is unsigned and the letter after it gives the side. Two
                // cost centres opening at 100,00 D and 30,00 C add up to 10000 - 3000 = 7000.
                month.opening += (f[5] == "C" ? -1 : 1) * cents(f[4]);
                month.debits += cents(f[6]);
                month.credits += cents(f[7]);
                month.closing += (f[9] == "C" ? -1 : 1) * cents(f[8]);
            } else if (f[1] == "I990") {
                // Nothing after this record is read.
                break;
            }
            // Brings the carried balances up to date after each record that changed the month, so
            // they are already the closing ones when the next I150 arrives.
            if (f[1] == "I155" || f[1] == "I150") {
                for (auto it = book.months.back().cbegin(); it != book.months.back().cend(); ++it)
                    balance[it.key()] = it.value().closing;
            }
        }
        return book;
    }

    // Months first..last (1-based): the first opening, the movement summed, the last closing;
    // a synthetic account as the sum of its analytic descendants.
    QMap<QString, Figures> expected(int first, int last) const
    {
        // Compares each chart account with the whole chart, which is quadratic but needs no tree.
        // An analytic account matches itself; a synthetic one matches the analytic accounts below
        // it.
        QMap<QString, Figures> result;
        for (const QString &code : chart) {
            Figures sum;
            for (const QString &other : chart) {
                // The point after the prefix keeps siblings apart: "1.1" takes in "1.1.2" but not
                // "1.10".
                if (!analytic[other] || (other != code && !other.startsWith(code + QLatin1Char('.'))))
                    continue;
                // Months are 1-based and the vector 0-based. For 2 to 5 the opening comes from
                // index 1, the closing from index 4 and the movement from indexes 1 to 4. value()
                // gives zeros for an account that is not in a month's map.
                sum.opening += months[std::size_t(first - 1)].value(other).opening;
                sum.closing += months[std::size_t(last - 1)].value(other).closing;
                for (int m = first; m <= last; ++m) {
                    sum.debits += months[std::size_t(m - 1)].value(other).debits;
                    sum.credits += months[std::size_t(m - 1)].value(other).credits;
                }
            }
            result[code] = sum;
        }
        return result;
    }
};

// The exact first line of the CSV. figuresOf relies on this order when it picks fields 0 and 4 to
// 7, so a changed column has to be changed there too.
const QByteArray kHeader
    = "CLASSIFICACAO;CONTA;NIVEL;DESCRICAO;SALDO_ANTERIOR;VALOR_DEBITO;VALOR_CREDITO;SALDO_ATUAL";

// Drives the generator, the importer and the runner as separate processes, and passes data between
// them through files in a temporary directory that is removed with the fixture.
class TrialBalanceRunner : public ::testing::Test {
protected:
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Writes an ECD book for 2024 and returns its path. The file name holds the number of accounts
    // and the seed but not the number of lines, so books within one test should differ in one of
    // the first two.
    QString generatedBook(int accounts, int lines, int seed)
    {
        const QString path = file(QStringLiteral("gerado-%1-%2.txt").arg(accounts).arg(seed));
        const ProgramRun run = runProgram(QStringLiteral(GENERATOR),
            { QStringLiteral("--ecd"), QStringLiteral("--saida"), path, QStringLiteral("--contas"),
                QString::number(accounts), QStringLiteral("--linhas"), QString::number(lines),
                QStringLiteral("--ano"), QStringLiteral("2024"), QStringLiteral("--semente"),
                QString::number(seed) });
        // The error output goes into the message, as the child process is gone by the time the
        // failure is read.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return path;
    }
    // Writes the stored sample out as a Latin-1 file, so the importer gets it from disk just as it
    // gets a generated book.
    QString sampleBook()
    {
        const QString path = file(QStringLiteral("comercio-2024.txt"));
        SampleBook::load(QStringLiteral("comercio-2024.txt")).write(path, SampleBook::Encoding::Latin1);
        return path;
    }
    // Takes a database file or a server target, since the text is handed to the importer
    // unchanged.
    void import(const QString &database, const QString &book)
    {
        const ProgramRun run
            = runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), database, book });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    // Runs the trial balance for company 1, branch 0, and returns the CSV's bytes. The period and
    // further options are appended, so a test can add filters through the same list.
    QByteArray trialBalance(const QString &database, const QStringList &period,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        const QString csv = file(QStringLiteral("balancete.csv"));
        // The same file name is used for each run; without the removal, a run that wrote nothing
        // would be judged by the previous CSV.
        QFile::remove(csv);
        // Accounts without movement are asked for because the book's expected figures cover the
        // whole chart, and the number of accounts is compared too.
        const ProgramRun run = runProgram(QStringLiteral(RUNNER),
            QStringList { QStringLiteral("--relatorio"), QStringLiteral("balancete"), QStringLiteral("--db"),
                database, QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--filiais"),
                QStringLiteral("0"), QStringLiteral("--mostrar-sem-movimento"), QStringLiteral("--csv"), csv }
                + period,
            environment);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return contents(csv);
    }
    // The CSV's figures by classification.
    static QMap<QString, Figures> figuresOf(const QByteArray &csv)
    {
        QList<QByteArray> lines = csv.split('\n');
        // value(0) tolerates a missing line, so an absent CSV is reported as a wrong header rather
        // than ending in an invalid index.
        EXPECT_EQ(lines.value(0), kHeader);
        QMap<QString, Figures> result;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> f = lines[i].split(';');
            // Passes over what is not an account row, such as the empty piece that split leaves
            // after the final line break.
            if (f.size() != 8)
                continue;
            // Debits and credits are magnitudes; only the two balances may carry a sign.
            EXPECT_GE(cents(f[5]), 0);
            EXPECT_GE(cents(f[6]), 0);
            result[QString::fromUtf8(f[0])] = { cents(f[4]), cents(f[5]), cents(f[6]), cents(f[7]) };
        }
        return result;
    }
    // Compares one period, in months of 2024, with the figures taken from the book itself.
    void expectBookFigures(const QString &database, const Book &book, int first, int last)
    {
        SCOPED_TRACE(QStringLiteral("%1 a %2").arg(first).arg(last).toStdString());
        // The first month is written without padding and the last with two digits, as in "2/2024"
        // and "05/2024", so both spellings are exercised.
        const QStringList period = { QStringLiteral("--de"), QStringLiteral("%1/2024").arg(first),
            QStringLiteral("--ate"), QStringLiteral("%1/2024").arg(last, 2, 10, QLatin1Char('0')) };
        const QMap<QString, Figures> actual = figuresOf(trialBalance(database, period));
        const QMap<QString, Figures> expected = book.expected(first, last);
        // Comes before the loop because the loop visits only expected accounts and would not
        // notice an extra one in the CSV.
        ASSERT_EQ(actual.size(), expected.size());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
    }

    QTemporaryDir m_dir;
};

// Checks the twelve single months first and then ranges, where the summing of movement and the
// choice of the outer balances come into play.
TEST_F(TrialBalanceRunner, EachMonthAndRangesOfAnImportedBookAreTheBooksOwnFigures)
{
    // The sample book has closing entries in December, accounts without movement for months and
    // several levels; the generated one a larger chart and many lines.
    for (const QString &bookFile : { sampleBook(), generatedBook(120, 6000, 11) }) {
        SCOPED_TRACE(bookFile.toStdString());
        // One database per book, so the figures of the first can't mix with those of the second.
        const QString database = bookFile + QStringLiteral(".db");
        import(database, bookFile);
        const Book book = Book::read(bookFile);
        // Must hold before expected() indexes the months up to 12.
        ASSERT_EQ(book.months.size(), 12u);
        for (int month = 1; month <= 12; ++month)
            expectBookFigures(database, book, month, month);
        // The whole year, a range starting after January, whose opening is a carried balance, and
        // one that ends with the closing entries of December.
        for (const auto &[first, last] : { std::pair { 1, 12 }, std::pair { 2, 5 }, std::pair { 11, 12 } })
            expectBookFigures(database, book, first, last);
    }
}

// The monthly balance layout's MES_1 and MES_ATUAL of the month after are the opening and closing
// balances of a month; the trial balance's debits and credits make the one into the other.
TEST_F(TrialBalanceRunner, AMonthAgreesWithTheMonthlyBalanceLayout)
{
    const QString bookFile = generatedBook(60, 3000, 5);
    const QString database = file(QStringLiteral("mensal.db"));
    import(database, bookFile);
    // The first month, one in the middle and the last, whose following month lies in the next
    // year.
    for (const int month : { 1, 6, 12 }) {
        SCOPED_TRACE(month);
        const QMap<QString, Figures> trial = figuresOf(
            trialBalance(database, { QStringLiteral("--de"), QStringLiteral("%1/2024").arg(month) }));
        const QString csv = file(QStringLiteral("saldo.csv"));
        // The monthly layout is run for the month after: for December 2024 this gives January
        // 2025, so month and year are both taken from the date.
        const QDate next = QDate(2024, month, 1).addMonths(1);
        const ProgramRun run = runProgram(QStringLiteral(RUNNER),
            { QStringLiteral("--db"), database, QStringLiteral("--empresa"), QStringLiteral("1"),
                QStringLiteral("--filiais"), QStringLiteral("0"), QStringLiteral("--tipo"),
                QStringLiteral("saldo"), QStringLiteral("--mes"), QString::number(next.month()),
                QStringLiteral("--ano"), QString::number(next.year()),
                QStringLiteral("--mostrar-sem-movimento"), QStringLiteral("--csv"), csv });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QList<QByteArray> lines = contents(csv).split('\n');
        const QList<QByteArray> heading = lines.value(0).split(';');
        // The columns are found by name, so the test doesn't depend on how many month columns
        // stand between them. indexOf gives -1 for a missing one, hence the checks before they are
        // used as indexes.
        const qsizetype before = heading.indexOf("MES_1");
        const qsizetype after = heading.indexOf("MES_ATUAL");
        ASSERT_GE(before, 0);
        ASSERT_GE(after, 0);
        int compared = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> f = lines[i].split(';');
            // Rows are measured against the heading, which leaves out the empty last piece of the
            // split.
            if (f.size() != heading.size())
                continue;
            const QString classification = QString::fromUtf8(f[0]);
            // Without this, value() would return zeros for an unknown account and hide the real
            // cause.
            ASSERT_TRUE(trial.contains(classification)) << classification.toStdString();
            const Figures figures = trial.value(classification);
            EXPECT_EQ(figures.opening, cents(f[before])) << classification.toStdString();
            EXPECT_EQ(figures.closing, cents(f[after])) << classification.toStdString();
            // Ties the movement to the two balances, which the monthly layout states without
            // debits and credits: an opening of 1000, debits of 500 and credits of 200 must close
            // at 1300.
            EXPECT_EQ(figures.opening + figures.debits - figures.credits, figures.closing);
            ++compared;
        }
        // The loop starts from the monthly CSV, so the count shows that no account of the trial
        // balance was left uncompared.
        EXPECT_EQ(compared, trial.size());
    }
}

// The workbook holds the CSV's figures: balances signed and shown with D or C as on the pages,
// debits and credits as plain positive figures, each account one outline level below its parent
// (the top level at 0), then the period's totals, which are the sums of the top-level accounts'.
TEST_F(TrialBalanceRunner, TheWorkbookHoldsTheCsvFiguresInTheChartsTree)
{
    // Skips where the workbook can't be read back; the reason is empty when it can.
    if (const QString reason = WorkbookReader::unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const QString database = file(QStringLiteral("livro.db"));
    import(database, sampleBook());
    const QStringList period = { QStringLiteral("--de"), QStringLiteral("10/2024"), QStringLiteral("--ate"),
        QStringLiteral("12/2024") };
    const QMap<QString, Figures> csv = figuresOf(trialBalance(database, period));
    // Keeps the later comparison from passing on a nearly empty report.
    ASSERT_GE(csv.size(), 8);
    const QString xlsx = file(QStringLiteral("balancete.xlsx"));
    const ProgramRun run = runProgram(QStringLiteral(RUNNER),
        QStringList { QStringLiteral("--relatorio"), QStringLiteral("balancete"), QStringLiteral("--db"),
            database, QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--filiais"),
            QStringLiteral("0"), QStringLiteral("--mostrar-sem-movimento"), QStringLiteral("--xlsx"), xlsx }
            + period);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto sheets = WorkbookReader::read(xlsx);
    ASSERT_TRUE(sheets.has_value());
    const WorkbookSheet &sheet = sheets->front();
    // Three sections, for positive, negative and zero: 1234.5 shows as "1,234.50 D", -1234.5 as
    // "1,234.50 C" with the sign replaced by the letter, and 0 as "0.00" followed by a blank the
    // width of a D, which keeps the digits aligned.
    const QString signedFormat = QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" \"_D");
    // Reads a cell in cents, like the CSV's figures. A cell that doesn't exist counts as 0.
    const auto amount
        = [&sheet](const QString &cell) { return qRound64(sheet.cells.value(cell).value.toDouble() * 100); };
    int row = 1;
    // The heading is searched for, so the lines above it may change in number. The limit of 20
    // ends the search when there is no heading at all.
    while (
        sheet.cells.value(QStringLiteral("A%1").arg(row)).value.toString() != QStringLiteral("Classificação"))
        ASSERT_LT(++row, 20) << "no heading row";
    EXPECT_EQ(sheet.cells.value(QStringLiteral("E%1").arg(row)).value.toString(), QStringLiteral("Débitos"));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("F%1").arg(row)).value.toString(), QStringLiteral("Créditos"));
    Figures topLevel {};
    int accounts = 0;
    // Runs until a row has no cell in column A. That is the totals row, whose text stands in
    // column C, so row points at it after the loop.
    for (++row; sheet.cells.contains(QStringLiteral("A%1").arg(row)); ++row, ++accounts) {
        const QString classification = sheet.cells.value(QStringLiteral("A%1").arg(row)).value.toString();
        SCOPED_TRACE(classification.toStdString());
        ASSERT_TRUE(csv.contains(classification));
        const Figures shown { amount(QStringLiteral("D%1").arg(row)), amount(QStringLiteral("E%1").arg(row)),
            amount(QStringLiteral("F%1").arg(row)), amount(QStringLiteral("G%1").arg(row)) };
        EXPECT_EQ(shown, csv.value(classification));
        // The number of points gives the depth: "1" is at level 0 and "1.1.2" at level 2. A row
        // without a stored level counts as 0.
        EXPECT_EQ(sheet.rowLevels.value(row, 0), int(classification.count(QLatin1Char('.'))));
        EXPECT_EQ(sheet.cells.value(QStringLiteral("D%1").arg(row)).numberFormat, signedFormat);
        EXPECT_EQ(sheet.cells.value(QStringLiteral("G%1").arg(row)).numberFormat, signedFormat);
        for (const QChar column : { u'E', u'F' })
            EXPECT_EQ(sheet.cells.value(QString(column) + QString::number(row)).numberFormat,
                QStringLiteral("#,##0.00"));
        // Only accounts without a point are added, because a parent already contains its children
        // and adding both would count the same movement more than once.
        if (!classification.contains(QLatin1Char('.'))) {
            topLevel.debits += shown.debits;
            topLevel.credits += shown.credits;
        }
    }
    // Each workbook row was found in the CSV; the equal count shows that the CSV has no account
    // the workbook lacks.
    EXPECT_EQ(accounts, csv.size());
    EXPECT_TRUE(sheet.cells.value(QStringLiteral("C%1").arg(row))
                    .value.toString()
                    .startsWith(QStringLiteral("Totais do período")));
    // Rules out totals that agree only because both are 0.
    EXPECT_GT(topLevel.debits, 0);
    EXPECT_EQ(amount(QStringLiteral("E%1").arg(row)), topLevel.debits);
    EXPECT_EQ(amount(QStringLiteral("F%1").arg(row)), topLevel.credits);
}

// Checks the exit code and whether a CSV appears: 0 with a file for accepted arguments, 2 without
// one for refused arguments.
TEST_F(TrialBalanceRunner, ThePeriodAndTheOtherReportsOptionsAreCheckedOnTheCommandLine)
{
    const QString database = file(QStringLiteral("vazio.db"));
    import(database, sampleBook());
    const QString csv = file(QStringLiteral("saida.csv"));
    // Accepted are a single month, padded months and a range of one month. Refused are a last
    // month before the first, also across years where 1/2025 to 12/2024 has the smaller month
    // number first, months 0 and 13, years 1979 and 10000, a year alone, and options belonging to
    // the monthly report.
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        { { QStringLiteral("--de"), QStringLiteral("1/2024") }, 0 },
        { { QStringLiteral("--de"), QStringLiteral("01/2024"), QStringLiteral("--ate"),
              QStringLiteral("12/2024") },
            0 },
        { { QStringLiteral("--de"), QStringLiteral("3/2024"), QStringLiteral("--ate"),
              QStringLiteral("3/2024") },
            0 },
        { { QStringLiteral("--de"), QStringLiteral("3/2024"), QStringLiteral("--ate"),
              QStringLiteral("2/2024") },
            2 },
        { { QStringLiteral("--de"), QStringLiteral("1/2025"), QStringLiteral("--ate"),
              QStringLiteral("12/2024") },
            2 },
        { { QStringLiteral("--de"), QStringLiteral("13/2024") }, 2 },
        { { QStringLiteral("--de"), QStringLiteral("0/2024") }, 2 },
        { { QStringLiteral("--de"), QStringLiteral("1/1979") }, 2 },
        { { QStringLiteral("--de"), QStringLiteral("1/10000") }, 2 },
        { { QStringLiteral("--de"), QStringLiteral("2024") }, 2 },
        { { QStringLiteral("--de"), QStringLiteral("1/2024"), QStringLiteral("--mes"), QStringLiteral("1") },
            2 },
        { { QStringLiteral("--de"), QStringLiteral("1/2024"), QStringLiteral("--tipo"),
              QStringLiteral("saldo") },
            2 },
        { { QStringLiteral("--de"), QStringLiteral("1/2024"), QStringLiteral("--nao-relacionar-mes-atual") },
            2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // Removed before each case, so the existence check below speaks of this run and not of an
        // earlier accepted one.
        QFile::remove(csv);
        const ProgramRun run = runProgram(QStringLiteral(RUNNER),
            QStringList { QStringLiteral("--relatorio"), QStringLiteral("balancete"), QStringLiteral("--db"),
                database, QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--csv"), csv }
                + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(QFile::exists(csv), c.exitCode == 0);
    }
    // The monthly report refuses the trial balance's period.
    const ProgramRun monthly = runProgram(QStringLiteral(RUNNER),
        { QStringLiteral("--db"), database, QStringLiteral("--de"), QStringLiteral("1/2024"),
            QStringLiteral("--csv"), csv });
    // Here no report is named, unlike in the cases above, and the same period option must be
    // refused.
    EXPECT_EQ(monthly.exitCode, 2) << monthly.err.toStdString();
}

// Imports the same two books in the same order into an embedded file and a server database, then
// compares the CSVs byte for byte. The ODBC run reads the same server database by another route,
// so it needs no import of its own.
TEST_F(TrialBalanceRunner, TheSameCsvOnTheEmbeddedDatabasePostgresqlAndOdbc)
{
    if (const auto reason = TestDatabase::unavailable(Backend::Postgresql))
        GTEST_SKIP() << *reason;
    TestDatabase server(Backend::Postgresql);
    const QString bookFile = sampleBook();
    const QString embedded = file(QStringLiteral("embutido.db"));
    import(embedded, bookFile);
    import(server.target(), bookFile);
    const QString generated = generatedBook(80, 4000, 3);
    import(embedded, generated);
    import(server.target(), generated);

    // The ODBC route: a private data source naming this test's database.
    const QString database = QUrl(server.target()).path().mid(1);
    // ODBCINI names the configuration file prepared for the test server; it is only read here, and
    // the changed text goes to a copy.
    QFile shared(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(shared.open(QIODevice::ReadOnly)) << "no ODBC configuration of the test server";
    QByteArray dataSource = shared.readAll();
    // Points the copied source at the database created for this test, and the next line gives it
    // its own name, the one used in the "odbc:" target below.
    dataSource.replace(QByteArray("Database=movcontabil"), "Database=" + database.toUtf8());
    dataSource.replace(QByteArray("[movcontabil_teste]"), "[mc_teste_balancete]");
    QFile odbcIni(file(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(odbcIni.open(QIODevice::WriteOnly));
    odbcIni.write(dataSource);
    // Closing writes out the buffered text, which the runner must find complete when it opens the
    // file from its own process.
    odbcIni.close();
    // The variable is changed only in the environment given to the ODBC runs; this process and the
    // other child processes keep the original.
    QProcessEnvironment odbc = QProcessEnvironment::systemEnvironment();
    odbc.insert(QStringLiteral("ODBCINI"), odbcIni.fileName());

    // Covers options that change the selection: a single month, a range, December without closing
    // entries, a limit on levels, and a classification filter.
    const QList<QStringList> periods = { { QStringLiteral("--de"), QStringLiteral("1/2024") },
        { QStringLiteral("--de"), QStringLiteral("6/2024"), QStringLiteral("--ate"),
            QStringLiteral("12/2024") },
        { QStringLiteral("--de"), QStringLiteral("12/2024"), QStringLiteral("--desconsiderar-encerramento") },
        { QStringLiteral("--de"), QStringLiteral("1/2024"), QStringLiteral("--ate"),
            QStringLiteral("12/2024"), QStringLiteral("--sem-todos-niveis"), QStringLiteral("--nivel"),
            QStringLiteral("2") },
        { QStringLiteral("--de"), QStringLiteral("1/2024"), QStringLiteral("--classificacao"),
            QStringLiteral("1.1") } };
    for (const QStringList &period : periods) {
        SCOPED_TRACE(period.join(QLatin1Char(' ')).toStdString());
        // The embedded result is the reference for the other two routes.
        const QByteArray expected = trialBalance(embedded, period);
        // At least two line breaks mean a header and one account, so the three outputs can't agree
        // by all being empty.
        EXPECT_GT(expected.count('\n'), 1);
        // Compared as std::string, so that a failure prints the differing text in readable form.
        EXPECT_EQ(trialBalance(server.target(), period).toStdString(), expected.toStdString());
        EXPECT_EQ(trialBalance(QStringLiteral("odbc:mc_teste_balancete"), period, odbc).toStdString(),
            expected.toStdString());
    }
}

} // namespace

} // namespace mc::test
