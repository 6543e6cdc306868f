/*
 * Posts balanced accounting entries to SQLite and sums the same lines into daily totals.
 * Identifiers are counted in memory, starting after the highest ones found at construction.
 * addEntry() checks the lines, inserts the entry before its lines and appends one posting per line
 * to m_postings. movementBetween() reads that list, while writeDailyTotals() groups it into
 * SALDO_CONTA and then empties it, so a movement must be asked for before the totals are written.
 */
#include "LedgerWriter.h"

#include "Error.h"

#include <algorithm>
#include <tuple>

namespace mc {

namespace {

// Packs a date into an int whose numeric order is the calendar order: 2024-03-15 becomes 20240315.
int dayKeyOf(QDate date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

std::int64_t maxId(sqlite3 *db, const char *sql)
{
    SqliteStatement select(db, sql);
    return select.step() ? select.intAt(0) : 0;
}

} // namespace

LedgerWriter::LedgerWriter(sqlite3 *db)
    : m_db(db)
    , m_insertEntry(db,
          "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, DATA, CODIGO_EMPRESA, ORIGEM, "
          "HISTORICO, NUMERO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
    , m_insertLine(db,
          "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM, ID_LANCAMENTO_CONTABIL, "
          "CODIGO_CONTA_CONTABIL, TIPO, VALOR, ID_FILIAL) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
{
    // The tables are read for this just once, so no one else may add rows to them while this
    // object is numbering. An empty table yields 0, which makes the first identifier 1.
    m_nextEntryId = maxId(db, "SELECT IFNULL(MAX(ID_LANCAMENTO_CONTABIL), 0) FROM LANCAMENTO_CONTABIL") + 1;
    m_nextLineId = maxId(db, "SELECT IFNULL(MAX(ID_ITEM), 0) FROM ITEM_LANCAMENTO_CONTABIL") + 1;
}

const QByteArray &LedgerWriter::dateText(QDate date)
{
    // Each distinct date is formatted once. The returned reference survives later insertions,
    // since unordered_map does not move its elements when it grows.
    auto found = m_dateTexts.find(date.toJulianDay());
    if (found == m_dateTexts.end())
        found
            = m_dateTexts.emplace(date.toJulianDay(), date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1())
                  .first;
    return found->second;
}

std::int64_t LedgerWriter::addEntry(QDate date, std::int64_t company, int origin, const QByteArray &history,
    std::span<const LedgerLine> lines, const QByteArray &number)
{
    if (lines.size() < 2)
        throw Error(QStringLiteral("Lançamento de %1 com menos de duas linhas")
                        .arg(date.toString(QStringLiteral("dd/MM/yyyy"))));
    // Summing whole cents keeps the test exact: a debit of 1000 against credits of 600 and 400
    // gives 0. Both checks come before the first insert, so a refused entry writes nothing and
    // uses up no identifier.
    std::int64_t balance = 0;
    for (const LedgerLine &line : lines)
        balance += line.debit ? line.cents : -line.cents;
    if (balance != 0)
        throw Error(QStringLiteral("Lançamento desbalanceado em %1: diferença de %2 centavos")
                        .arg(date.toString(QStringLiteral("dd/MM/yyyy")))
                        .arg(balance));

    const std::int64_t entryId = m_nextEntryId++;
    m_insertEntry.bindInt(1, entryId);
    m_insertEntry.bindText(2, dateText(date));
    m_insertEntry.bindInt(3, company);
    m_insertEntry.bindInt(4, origin);
    m_insertEntry.bindText(5, history);
    if (number.isEmpty())
        m_insertEntry.bindNull(6);
    else
        m_insertEntry.bindText(6, number);
    m_insertEntry.run();

    static const QByteArray debitSide("D");
    static const QByteArray creditSide("C");
    const int day = dayKeyOf(date);
    for (const LedgerLine &line : lines) {
        m_insertLine.bindInt(1, m_nextLineId++);
        m_insertLine.bindInt(2, entryId);
        m_insertLine.bindInt(3, line.account);
        m_insertLine.bindText(4, line.debit ? debitSide : creditSide);
        // Cents become a decimal amount only at the binding: 125050 is stored as 1250.5.
        m_insertLine.bindDouble(5, double(line.cents) / 100.0);
        if (line.branch == 0)
            m_insertLine.bindNull(6);
        else
            m_insertLine.bindInt(6, line.branch);
        m_insertLine.run();
        // The posting keeps branch 0 as 0, although the row just written holds null for it.
        m_postings.push_back(
            { line.account, line.branch, day, line.debit ? line.cents : 0, line.debit ? 0 : line.cents });
    }
    return entryId;
}

std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> LedgerWriter::movementBetween(
    QDate from, QDate to) const
{
    const int first = dayKeyOf(from);
    const int last = dayKeyOf(to);
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> movement;
    // A pair whose debits and credits cancel out stays in the map with 0. A range that ends before
    // it starts gives an empty map.
    for (const DailyPosting &posting : m_postings) {
        if (posting.day >= first && posting.day <= last)
            movement[{ posting.account, posting.branch }] += posting.debitCents - posting.creditCents;
    }
    return movement;
}

void LedgerWriter::writeDailyTotals()
{
    // Brings postings of the same account, branch and day together; the loop below finds its
    // groups by comparing neighbours only.
    std::sort(m_postings.begin(), m_postings.end(), [](const DailyPosting &a, const DailyPosting &b) {
        return std::tie(a.account, a.branch, a.day) < std::tie(b.account, b.branch, b.day);
    });
    // A day that already has totals is added to, not replaced. Rounding to 2 places stops binary
    // fractions from piling up: 0.1 + 0.2 is stored as 0.3.
    SqliteStatement upsert(m_db,
        "INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
        "TOTAL_CREDITO) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA) DO UPDATE SET "
        "TOTAL_DEBITO = round(TOTAL_DEBITO + excluded.TOTAL_DEBITO, 2), "
        "TOTAL_CREDITO = round(TOTAL_CREDITO + excluded.TOTAL_CREDITO, 2)");
    for (std::size_t i = 0; i < m_postings.size();) {
        const DailyPosting &first = m_postings[i];
        std::int64_t debit = 0;
        std::int64_t credit = 0;
        std::size_t j = i;
        for (; j < m_postings.size() && m_postings[j].account == first.account
             && m_postings[j].branch == first.branch && m_postings[j].day == first.day;
             ++j) {
            debit += m_postings[j].debitCents;
            credit += m_postings[j].creditCents;
        }
        upsert.bindInt(1, first.account);
        // Branch 0 is bound as a number because SQLite treats nulls as distinct in a unique key,
        // so a null branch would never meet the conflict clause.
        upsert.bindInt(2, first.branch);
        // Unpacks the day key: 20240315 gives 2024, then 202403 % 100 = 3, then 15.
        upsert.bindText(3, dateText(QDate(first.day / 10000, first.day / 100 % 100, first.day % 100)));
        upsert.bindDouble(4, double(debit) / 100.0);
        upsert.bindDouble(5, double(credit) / 100.0);
        upsert.run();
        i = j;
    }
    // Reached only when every group was written; an exception above leaves the postings pending.
    m_postings.clear();
}

} // namespace mc
