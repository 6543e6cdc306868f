// An ECD book of any bytes through the importer, on an in-memory database whose changes are rolled
// back after each input. Properties: nothing but a LedgerFileError comes out; its message names a
// line of the book (and the record on it) in Portuguese; and a book the importer accepts keeps
// every rule of the periodic balances, as checked here on the bytes themselves.
#include "EmbeddedLedgerStore.h"
#include "EmbeddedSchema.h"
#include "Error.h"
#include "FuzzCheck.h"
#include "LedgerFileError.h"
#include "LedgerImporter.h"
#include "LineReader.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

using mc::fuzz::check;
using mc::fuzz::fail;

namespace {

using Wide = __int128;
using Fields = QList<QByteArray>;

// The book as lines of fields, read here without the importer's code: up to and including 9999.
struct Book {
    // Both lists grow together: index i in either one is line i + 1 of the book.
    QList<QByteArray> lines;
    QList<Fields> records; // empty when the line is not |...|
};

// Cuts the book at LF, drops one CR at the end of each line and stops after the first 9999 record,
// so whatever follows is not checked. A line of just "||" still counts as a record, with one empty
// field; a lone "|" does not.
Book split(const QByteArray &bytes)
{
    Book book;
    QList<QByteArray> lines = bytes.split('\n');
    // A final LF ends the last line and does not start another; kept, the empty piece after it
    // would count as a line without pipes.
    if (bytes.endsWith('\n'))
        lines.removeLast();
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        Fields fields;
        if (line.size() >= 2 && line.startsWith('|') && line.endsWith('|'))
            fields = line.mid(1, line.size() - 2).split('|');
        book.lines << line;
        book.records << fields;
        if (!fields.isEmpty() && fields.front() == "9999")
            break;
    }
    return book;
}

// Reads an amount as whole cents, with a comma and at most two decimals; signs, points and empty
// fields give nullopt. "12,5" pads its decimals to "50" and gives 12 * 100 + 50 = 1250, and "7"
// gives 700.
std::optional<Wide> cents(const QByteArray &field)
{
    static const QRegularExpression format(QStringLiteral("^([0-9]+)(,([0-9]{1,2}))?$"));
    const auto match = format.match(QString::fromLatin1(field));
    if (!match.hasMatch())
        return std::nullopt;
    Wide value = 0;
    for (const QChar c : match.captured(1)) {
        value = value * 10 + (c.unicode() - '0');
        // Stops a long run of digits before it can overflow Wide. The value returned is above
        // 2^60, so the callers' limit of 2^53 still turns it down.
        if (value > (Wide(1) << 60))
            return value; // beyond any accepted amount; no need to read on
    }
    const QString decimals = match.captured(3).leftJustified(2, QLatin1Char('0'));
    return value * 100 + decimals.toInt();
}

// Reads a date written as day, month and year in eight digits: "31012024" is 31 January 2024. The
// digits are checked one by one because toInt would also take signs and spaces; a day that does
// not exist, such as 30 February, gives nullopt.
std::optional<QDate> date(const QByteArray &field)
{
    if (field.size() != 8)
        return std::nullopt;
    for (const char c : field)
        if (c < '0' || c > '9')
            return std::nullopt;
    const QDate day(field.mid(4, 4).toInt(), field.mid(2, 2).toInt(), field.left(2).toInt());
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// For messages only: the value, in cents, passes through a double, so large sums may print
// rounded. Comparisons must stay on Wide.
QString show(Wide value)
{
    return QString::number(double(value), 'f', 0);
}

// What an accepted book must hold.
void checkAccepted(const Book &book)
{
    const Wide maxCents = Wide(1) << 53;
    // Whether each account's I050 has "A" in field 3; a later I050 for the same account replaces
    // the earlier one.
    std::map<QByteArray, bool> analytic;
    struct Period {
        QDate from, to;
    };
    std::vector<Period> periods;
    struct Figures {
        Wide opening = 0, debit = 0, credit = 0, closing = 0, postedDebit = 0, postedCredit = 0;
        bool hasBalance = false;
    };
    // Keyed by period index first and account second. The final loop relies on that order to meet
    // the periods from oldest to newest.
    std::map<std::pair<int, QByteArray>, Figures> figures;
    QDate entryDate;
    Wide entryValue = 0, entryDebits = 0, entryCredits = 0;
    bool inEntry = false;
    // An entry runs from its I200 through the I250 lines right after it, and any other record
    // closes it, another I200 included. Its debits, credits and declared value must all match; an
    // entry with no I250 passes only with a value of zero. Does nothing when no entry is open.
    const auto closeEntry = [&](int line) {
        if (!inEntry)
            return;
        check(entryDebits == entryCredits && entryDebits == entryValue,
            "lançamento aceito com débitos, créditos e VL_LCTO diferentes",
            QStringLiteral("antes da linha %1: %2 %3 %4")
                .arg(line)
                .arg(show(entryDebits), show(entryCredits), show(entryValue)));
        inEntry = false;
    };
    // Index of the period holding the day, both ends included, or -1. The I150 check keeps periods
    // ascending and apart, so at most one can match.
    const auto periodOf = [&](QDate day) {
        for (std::size_t i = 0; i < periods.size(); ++i)
            if (day >= periods[i].from && day <= periods[i].to)
                return int(i);
        return -1;
    };
    for (int i = 0; i < book.records.size(); ++i) {
        const Fields &f = book.records[i];
        const int line = i + 1;
        // Must come before front(): a failed check aborts, so the code below can count on at least
        // one field.
        check(!f.isEmpty(), "linha sem pipes aceita", QString::number(line));
        const QByteArray &type = f.front();
        if (type != "I250")
            closeEntry(line);
        if (type == "I050") {
            analytic[f.value(5)] = f.value(3) == "A";
        } else if (type == "I150") {
            const auto from = date(f.value(1));
            const auto to = date(f.value(2));
            check(from && to && *from <= *to, "I150 aceito com datas inválidas", QString::number(line));
            // Each period must start after the previous one ends; a shared day would make periodOf
            // ambiguous.
            check(periods.empty() || *from > periods.back().to, "I150 aceito fora de ordem",
                QString::number(line));
            periods.push_back({ *from, *to });
        } else if (type == "I155") {
            const QString where = QStringLiteral("linha %1").arg(line);
            // The exact count is what makes the plain indexes up to f[8] valid below; the other
            // records use value(), which gives an empty field when one is missing.
            check(f.size() == 9, "I155 aceito com campos a mais ou a menos", where);
            check(!periods.empty(), "I155 aceito antes de um I150", where);
            const auto account = analytic.find(f[1]);
            check(account != analytic.end() && account->second, "I155 aceito de conta ausente ou sintética",
                where);
            std::optional<Wide> v[4] = { cents(f[3]), cents(f[5]), cents(f[6]), cents(f[7]) };
            for (const auto &value : v)
                check(value && *value <= maxCents, "I155 aceito com valor fora do formato", where);
            check((f[4] == "D" || f[4] == "C") && (f[8] == "D" || f[8] == "C"),
                "I155 aceito com indicador que não é D nem C", where);
            // Balances are signed, debit positive and credit negative, so one equation covers both
            // sides. Opening 100,00 D with debits of 50,00 and credits of 170,00 gives 10000 +
            // 5000 - 17000 = -2000, which must be declared as 20,00 C.
            const Wide opening = f[4] == "C" ? -*v[0] : *v[0];
            const Wide closing = f[8] == "C" ? -*v[3] : *v[3];
            check(opening + *v[1] - *v[2] == closing, "I155 aceito com inicial + débitos - créditos <> final",
                where
                    + QStringLiteral(": %1 + %2 - %3 <> %4")
                          .arg(show(opening), show(*v[1]), show(*v[2]), show(closing)));
            // The line belongs to the latest I150 read. Figures are added, not assigned, because
            // an account may have several I155 lines in one period.
            Figures &sum = figures[{ int(periods.size()) - 1, f[1] }];
            sum.opening += opening;
            sum.debit += *v[1];
            sum.credit += *v[2];
            sum.closing += closing;
            sum.hasBalance = true;
        } else if (type == "I200") {
            const auto day = date(f.value(2));
            const auto value = cents(f.value(3));
            check(day && value && *value <= maxCents, "I200 aceito com data ou valor inválido",
                QString::number(line));
            inEntry = true;
            // Kept for the I250 lines, which carry no date here and take their period from the
            // entry.
            entryDate = *day;
            entryValue = *value;
            entryDebits = entryCredits = 0;
        } else if (type == "I250") {
            check(inEntry, "I250 aceito fora de um lançamento", QString::number(line));
            const auto value = cents(f.value(3));
            check(value && *value <= maxCents, "I250 aceito com valor inválido", QString::number(line));
            const bool debit = f.value(4) == "D";
            check(debit || f.value(4) == "C", "I250 aceito com IND_DC inválido", QString::number(line));
            (debit ? entryDebits : entryCredits) += *value;
            // Before the first I150 there is no period to post to; such lines still count in the
            // entry's own totals.
            if (!periods.empty()) {
                const int period = periodOf(entryDate);
                check(period >= 0, "lançamento aceito fora dos períodos do I150", QString::number(line));
                // Creates the figures when the account has no I155 yet. hasBalance then stays
                // false unless one turns up for that period, and the final loop reports it.
                Figures &sum = figures[{ period, f.value(1) }];
                (debit ? sum.postedDebit : sum.postedCredit) += *value;
            }
        }
    }
    // The last entry may have no record after it to close it, so it is closed here, with the line
    // number one past the end.
    closeEntry(int(book.records.size()) + 1);
    // The lines of each account and period add up to its I155, and each period opens with the
    // closing of the account's last period before it.
    std::map<QByteArray, Wide> lastClosing;
    for (const auto &[key, sum] : figures) {
        const QString where
            = QStringLiteral("conta %1, período %2").arg(QString::fromLatin1(key.second)).arg(key.first + 1);
        check(sum.hasBalance, "conta com lançamentos e sem I155 aceita", where);
        // Compared only now because postings and balances of a period may come in either order.
        check(sum.postedDebit == sum.debit && sum.postedCredit == sum.credit,
            "I155 aceito com débitos ou créditos diferentes dos lançamentos", where);
        const auto previous = lastClosing.find(key.second);
        // The first period may open with any balance. Later, an account never seen before must
        // open at zero, and one that skipped a period is held to its last known closing: closed at
        // 500 in period 1 and absent from period 2, it must open period 3 at 500.
        if (key.first > 0)
            check(sum.opening == (previous == lastClosing.end() ? 0 : previous->second),
                "I155 aceito com saldo inicial diferente do final anterior", where);
        lastClosing[key.second] = sum.closing;
    }
}

// What a refusal must say: "Linha N, registro R: problema" (or "Linha N: problema" for a line
// that has no record), N a line of the book or the one after the last.
void checkRefusal(const Book &book, const QString &message)
{
    // Group 1 is the line number, group 3 the record's name when given, and group 4 the problem,
    // which may itself hold line breaks.
    static const QRegularExpression form(QStringLiteral("^Linha ([0-9]+)(, registro ([^:]+))?: (.+)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = form.match(message);
    check(match.hasMatch(), "recusa sem \"Linha N\" no início", message);
    const qint64 line = match.captured(1).toLongLong();
    check(line >= 1 && line <= book.lines.size() + 1, "recusa que aponta linha inexistente", message);
    if (match.hasCaptured(3)) {
        // The line may be one past the last, so its range is tested before records is indexed.
        // "Linha 3, registro I155" needs records[2] to start with "I155".
        check(line <= book.records.size() && !book.records[line - 1].isEmpty()
                && book.records[line - 1].front() == match.captured(3).toLatin1(),
            "recusa que nomeia registro diferente do da linha", message);
    } else {
        // No record: the first line (not a book), a line without pipes or the missing end.
        check(line == 1 || line > book.records.size() || book.records[line - 1].isEmpty(),
            "recusa sem registro numa linha que tem registro", message);
    }
    // The book's own texts go between quotes; what is left is ours.
    QString ours = match.captured(4);
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    // Quoted pieces go first, since a book's text holding a word like "Error" would otherwise fail
    // the language check.
    ours.remove(quoted);
    check(mc::fuzz::readsAsPortuguese(ours), "recusa que não está em português", message);
}

// Built once and kept for the whole run, so the tables are not created again for each input. The
// process id in the path keeps fuzzers running side by side from overwriting each other's book.
struct Session {
    Session()
        : path(mc::fuzz::scratchFolder() + QStringLiteral("/fuzz_ecd_import-%1.txt").arg(getpid()))
        , connection(QStringLiteral(":memory:"), mc::SqliteConnection::Threads::One)
    {
        // Done before any savepoint is opened, so rolling back an input leaves the tables in
        // place.
        mc::EmbeddedSchema::createTables(connection.handle());
    }
    ~Session() { QFile::remove(path); }
    QString path;
    mc::SqliteConnection connection;
};

} // namespace

// Writes the input to the session's file, imports it inside a savepoint and checks the outcome
// against an independent reading of the same bytes: checkAccepted when the importer returns,
// checkRefusal when it throws a LedgerFileError. Any other mc::Error is a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Session session;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        // The inner block closes the file, and so flushes it, before LineReader opens the same
        // path.
        QFile file(session.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            fail("arquivo temporário", session.path);
    }
    sqlite3 *db = session.connection.handle();
    // Without the savepoint, rows from one accepted book would still be there for the next, and a
    // result would depend on earlier inputs.
    mc::SqliteStatement::execute(db, "SAVEPOINT fuzz");
    const Book book = split(bytes);
    try {
        mc::LineReader reader(session.path);
        mc::EmbeddedLedgerStore store(db);
        mc::LedgerImporter(store, {}).run(reader);
        // Reached only when run returns without throwing, that is, when the book was accepted.
        checkAccepted(book);
    } catch (const mc::LedgerFileError &error) {
        checkRefusal(book, error.message());
    } catch (const mc::Error &error) {
        fail("erro que não é do arquivo ECD", error.message());
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes it, or
    // one more would pile up with each input. Accepted and refused books both come through here.
    mc::SqliteStatement::execute(db, "ROLLBACK TO fuzz; RELEASE fuzz");
    return 0;
}
