/*
 * Stores one imported book in the SQLite database, replacing what the company held for the same
 * period. clearPeriod comes before the entries: it deletes the old ones and notes the period, the
 * opening days and the replaced accounts that finish uses later. storeChart gives the accounts
 * their ids, addEntry writes entries and lines while summing them per day in m_totals, and finish
 * writes those sums and corrects opening balances. A correction is a total dated the day before a
 * book opens, with no entry behind it, so it can be thrown away and worked out again from
 * SALDO_INICIAL_ECD.
 */
#include "EmbeddedLedgerStore.h"

#include "EcdChart.h"
#include "EcdCompany.h"
#include "EmbeddedSchema.h"
#include "SqliteStatement.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <sqlite3.h>

namespace mc {

namespace {

// Year first, so that comparing the texts in SQL, as BETWEEN and < do here, compares the dates.
QByteArray isoDate(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
}

// Rounds rather than truncates: 0.29 * 100.0 falls just below 29 in binary, and a plain cast would
// give 28.
std::int64_t toCents(double amount)
{
    return std::llround(amount * 100.0);
}

// The entry lines' indexes are dropped and made again when the entries a period replaces are at
// least this share of the table: one sorted build is far cheaper than as many scattered updates.
constexpr std::int64_t rebuildIndexesShare = 2;

// Batches of a replacement's lines and of its entries.
constexpr qint64 replaceBatches = 16;

// The keys first..last in replaceBatches ranges; the batch's bounds, low > high when empty.
std::pair<std::int64_t, std::int64_t> batchRange(std::int64_t first, std::int64_t last, qint64 batch)
{
    if (last < first)
        return { 1, 0 };
    // Rounded up so that the batches cover the whole range. Keys 1 to 100 give a width of 99 / 16
    // + 1 = 7: batch 0 is 1..7, batch 14 is 99..100, and batch 15 would start at 106, above its
    // high of 100, so callers skip it.
    const std::int64_t width = (last - first) / replaceBatches + 1;
    const std::int64_t low = first + batch * width;
    return { low, std::min(last, low + width - 1) };
}

// Daily totals written between two looks at the cancel flag and two steps of the bar.
constexpr std::size_t totalsPerStep = 65536;

// One more than the number the query returns, or 1 without a row. A company of 0 binds nothing,
// for queries that have no parameter.
std::int64_t nextValue(sqlite3 *db, const char *sql, std::int64_t company = 0)
{
    SqliteStatement select(db, sql);
    if (company != 0)
        select.bindInt(1, company);
    return select.step() ? select.intAt(0) + 1 : 1;
}

} // namespace

// The two insert statements are members because addEntry runs them again for every entry and line.
EmbeddedLedgerStore::EmbeddedLedgerStore(sqlite3 *db, ImportProgress progress)
    : m_db(db)
    , m_progress(std::move(progress))
    , m_insertEntry(db,
          "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, DATA, CODIGO_EMPRESA, ORIGEM, "
          "HISTORICO, NUMERO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
    , m_insertLine(db,
          "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM, ID_LANCAMENTO_CONTABIL, "
          "CODIGO_CONTA_CONTABIL, TIPO, VALOR, ID_FILIAL) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
{
    EmbeddedSchema::createBookOpeningsTable(db);
}

// Finds the company by CNPJ, taking the lowest code when several rows share it, and refreshes its
// name, state registration and state. Otherwise a new row gets the next code and is also listed in
// EMPRESAS_PERMITIDAS.
std::int64_t EmbeddedLedgerStore::storeCompany(const EcdCompany &company, bool *created)
{
    SqliteStatement find(
        m_db, "SELECT CODIGO_EMPRESA FROM EMPRESA WHERE CGC = ?1 ORDER BY CODIGO_EMPRESA LIMIT 1");
    find.bindText(1, company.cnpj);
    std::int64_t code = 0;
    *created = !find.step();
    if (*created) {
        code = nextValue(m_db, "SELECT IFNULL(MAX(CODIGO_EMPRESA), 0) FROM EMPRESA");
        SqliteStatement insert(m_db,
            "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL, UF) "
            "VALUES (?1, ?2, ?3, ?4, ?5)");
        insert.bindInt(1, code);
        insert.bindText(2, company.name);
        insert.bindText(3, company.cnpj);
        insert.bindText(4, company.stateRegistration);
        insert.bindText(5, company.state);
        insert.run();
        SqliteStatement allow(m_db, "INSERT OR IGNORE INTO EMPRESAS_PERMITIDAS (CODIGO_EMPRESA) VALUES (?1)");
        allow.bindInt(1, code);
        allow.run();
        return code;
    }
    code = find.intAt(0);
    SqliteStatement update(m_db,
        "UPDATE EMPRESA SET RAZAO_SOCIAL = ?2, INSCRICAO_ESTADUAL = ?3, UF = ?4 "
        "WHERE CODIGO_EMPRESA = ?1");
    update.bindInt(1, code);
    update.bindText(2, company.name);
    update.bindText(3, company.stateRegistration);
    update.bindText(4, company.state);
    update.run();
    return code;
}

// Debits minus credits per account over all branches, in cents, so a debit balance is positive.
// The day itself is left out. An account without totals is missing from the map, which finish
// reads as zero.
std::unordered_map<std::int64_t, std::int64_t> EmbeddedLedgerStore::balancesBefore(
    std::int64_t company, QDate day) const
{
    SqliteStatement select(m_db,
        "SELECT S.CODIGO_CONTA_CONTABIL, S.TOTAL_DEBITO, S.TOTAL_CREDITO FROM SALDO_CONTA S "
        "JOIN CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = S.CODIGO_CONTA_CONTABIL "
        "WHERE C.CODIGO_EMPRESA = ?1 AND S.DATA < ?2");
    select.bindInt(1, company);
    select.bindText(2, isoDate(day));
    std::unordered_map<std::int64_t, std::int64_t> balances;
    while (select.step())
        balances[select.intAt(0)] += toCents(select.doubleAt(1)) - toCents(select.doubleAt(2));
    return balances;
}

// Deletes the company's entries, lines and daily totals dated in the period, and the opening
// records of books lying wholly inside it. What finish needs to know about them is read first,
// since the deletions would lose it.
ReplacedBooks EmbeddedLedgerStore::clearPeriod(std::int64_t company, QDate from, QDate to)
{
    m_periodStart = from;
    m_periodEnd = to;
    ReplacedBooks replaced;
    // Zero openings are filtered out because finish records one for every account of a book, and
    // only accounts that had a balance count as replaced.
    SqliteStatement replacedOpenings(m_db,
        "SELECT CODIGO_CONTA_CONTABIL, SALDO_CENTAVOS FROM SALDO_INICIAL_ECD "
        "WHERE CODIGO_EMPRESA = ?1 AND DATA_INICIAL >= ?2 AND DATA_FINAL <= ?3 AND SALDO_CENTAVOS <> 0");
    // Not limited to the end of the period: books that open later had their corrections worked out
    // from the balances about to change, so finish has to redo them too.
    SqliteStatement openingDays(m_db,
        "SELECT DISTINCT DATA_ABERTURA FROM SALDO_INICIAL_ECD WHERE CODIGO_EMPRESA = ?1 AND DATA_ABERTURA >= "
        "?2");
    SqliteStatement heldBefore(m_db,
        "SELECT EXISTS (SELECT 1 FROM LANCAMENTO_CONTABIL WHERE CODIGO_EMPRESA = ?1 AND DATA BETWEEN ?2 AND "
        "?3) OR EXISTS (SELECT 1 FROM SALDO_INICIAL_ECD WHERE CODIGO_EMPRESA = ?1 AND DATA_INICIAL >= ?2 "
        "AND DATA_FINAL <= ?3)");
    for (SqliteStatement *statement : { &replacedOpenings, &openingDays, &heldBefore }) {
        statement->bindInt(1, company);
        statement->bindText(2, isoDate(from));
    }
    replacedOpenings.bindText(3, isoDate(to));
    heldBefore.bindText(3, isoDate(to));
    while (replacedOpenings.step()) {
        m_replacedAccounts.insert(replacedOpenings.intAt(0));
        ++replaced.openings;
    }
    while (openingDays.step())
        m_openingDays.insert(QDate::fromString(openingDays.textAt(0), Qt::ISODate));
    // A period imported for the first time shows no replacement.
    const bool replacing = heldBefore.step() && heldBefore.intAt(0) != 0;
    // The query stopped on its row, not at its end. Left like that it would be a pending read, and
    // SQLite refuses DROP INDEX and DROP TABLE while one is active.
    heldBefore.reset();
    // The steps: gathering the period's entries, its daily totals, the batches of lines and of
    // entries, the books.
    constexpr qint64 steps = 3 + 2 * replaceBatches;
    qint64 step = 0;
    const auto advance = [&] {
        if (replacing)
            m_progress.advance(ImportPhase::Replacing, step, steps);
        ++step;
    };
    advance();

    // The ids are kept apart because both delete loops need them, whatever is already gone from
    // the tables. The DELETE empties a table left on this connection by an earlier call.
    SqliteStatement::execute(m_db,
        "CREATE TEMP TABLE IF NOT EXISTS LANCAMENTO_SUBSTITUIDO (ID INTEGER PRIMARY KEY); "
        "DELETE FROM temp.LANCAMENTO_SUBSTITUIDO");
    {
        SqliteStatement gather(m_db,
            "INSERT INTO temp.LANCAMENTO_SUBSTITUIDO SELECT ID_LANCAMENTO_CONTABIL FROM LANCAMENTO_CONTABIL "
            "WHERE CODIGO_EMPRESA = ?1 AND DATA BETWEEN ?2 AND ?3");
        gather.bindInt(1, company);
        gather.bindText(2, isoDate(from));
        gather.bindText(3, isoDate(to));
        gather.run();
    }
    // Stays an empty range when the period has no entries, MIN then being null; batchRange turns
    // it into batches that are all skipped.
    std::int64_t firstEntry = 0;
    std::int64_t lastEntry = -1;
    std::int64_t replacingEntries = 0;
    {
        SqliteStatement range(m_db, "SELECT MIN(ID), MAX(ID), COUNT(*) FROM temp.LANCAMENTO_SUBSTITUIDO");
        if (range.step() && !range.isNull(0)) {
            firstEntry = range.intAt(0);
            lastEntry = range.intAt(1);
            replacingEntries = range.intAt(2);
        }
    }
    // The period's share of the entries stands for its share of the lines, which only a pass over
    // them would count.
    const bool rebuildIndexes = replacingEntries > 0
        && replacingEntries * rebuildIndexesShare
            >= nextValue(m_db, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL") - 1;
    // With 600 of 1000 entries replaced, 600 * 2 >= 1000 and the indexes go; with 400 they stay.
    // The table's total includes other companies, as the indexes do. They come back only in
    // finish, so a replacement that drops them has to end there.
    if (rebuildIndexes) {
        SqliteStatement::execute(m_db,
            "DROP INDEX IF EXISTS ITEM_LANCAMENTO_CONTA; DROP INDEX IF EXISTS ITEM_LANCAMENTO_LANCAMENTO; "
            "DROP INDEX IF EXISTS SALDO_CONTA_DATA");
    }
    advance();

    // The period's daily totals are made again whole from its lines and openings.
    {
        // This also removes corrections for later books that open inside the period or the day
        // after it; finish puts them back from the opening days gathered above.
        SqliteStatement dropTotals(m_db,
            "DELETE FROM SALDO_CONTA WHERE DATA BETWEEN ?2 AND ?3 AND CODIGO_CONTA_CONTABIL IN ("
            "SELECT CODIGO_CONTA_CONTABIL FROM CONTA_CONTABIL WHERE CODIGO_EMPRESA = ?1)");
        dropTotals.bindInt(1, company);
        dropTotals.bindText(2, isoDate(from));
        dropTotals.bindText(3, isoDate(to));
        dropTotals.run();
    }
    advance();

    // Lines and entries go in batches, so that the bar moves and a stop is seen between them. Without
    // their index the lines are visited in the table's own order, by ranges of their key; with it,
    // through the index, by ranges of the entries.
    std::int64_t firstLine = 0;
    std::int64_t lastLine = -1;
    if (rebuildIndexes) {
        SqliteStatement range(m_db, "SELECT MIN(ID_ITEM), MAX(ID_ITEM) FROM ITEM_LANCAMENTO_CONTABIL");
        if (range.step() && !range.isNull(0)) {
            firstLine = range.intAt(0);
            lastLine = range.intAt(1);
        }
    }
    // Both forms take two bounds but of different keys: line ids in the first, where the temporary
    // table picks out the replaced entries' lines, and entry ids in the second.
    SqliteStatement dropLines(m_db,
        rebuildIndexes ? "DELETE FROM ITEM_LANCAMENTO_CONTABIL WHERE ID_ITEM BETWEEN ?1 AND ?2 "
                         "AND ID_LANCAMENTO_CONTABIL IN temp.LANCAMENTO_SUBSTITUIDO"
                       : "DELETE FROM ITEM_LANCAMENTO_CONTABIL WHERE ID_LANCAMENTO_CONTABIL IN ("
                         "SELECT ID FROM temp.LANCAMENTO_SUBSTITUIDO WHERE ID BETWEEN ?1 AND ?2)");
    const std::int64_t lineFirst = rebuildIndexes ? firstLine : firstEntry;
    const std::int64_t lineLast = rebuildIndexes ? lastLine : lastEntry;
    for (qint64 batch = 0; batch < replaceBatches; ++batch) {
        const auto [low, high] = batchRange(lineFirst, lineLast, batch);
        if (low <= high) {
            dropLines.bindInt(1, low);
            dropLines.bindInt(2, high);
            dropLines.run();
            // Holds the count of the latest statement only, so it is read right after each run.
            replaced.lines += sqlite3_changes64(m_db);
        }
        advance();
    }
    SqliteStatement dropEntries(m_db,
        "DELETE FROM LANCAMENTO_CONTABIL WHERE ID_LANCAMENTO_CONTABIL IN ("
        "SELECT ID FROM temp.LANCAMENTO_SUBSTITUIDO WHERE ID BETWEEN ?1 AND ?2)");
    for (qint64 batch = 0; batch < replaceBatches; ++batch) {
        // Entries are deleted by their own ids in both cases, so the range is the gathered one and
        // not the lines' range.
        const auto [low, high] = batchRange(firstEntry, lastEntry, batch);
        if (low <= high) {
            dropEntries.bindInt(1, low);
            dropEntries.bindInt(2, high);
            dropEntries.run();
            replaced.entries += sqlite3_changes64(m_db);
        }
        advance();
    }
    {
        // The same condition as replacedOpenings above. A book that reaches beyond the period
        // keeps its record, and finish applies it again if it opens on or after the first day.
        SqliteStatement dropBooks(m_db,
            "DELETE FROM SALDO_INICIAL_ECD WHERE CODIGO_EMPRESA = ?1 AND DATA_INICIAL >= ?2 AND DATA_FINAL "
            "<= ?3");
        dropBooks.bindInt(1, company);
        dropBooks.bindText(2, isoDate(from));
        dropBooks.bindText(3, isoDate(to));
        dropBooks.run();
    }
    SqliteStatement::execute(m_db, "DROP TABLE temp.LANCAMENTO_SUBSTITUIDO");
    advance();
    return replaced;
}

// Matches each account of the book to a stored one by its ECD code, then by classification, and
// creates it when neither fits. The id goes into account.id for the caller. Stored accounts the
// book doesn't mention are left as they are. Returns how many were created.
int EmbeddedLedgerStore::storeChart(std::int64_t company, std::vector<EcdAccount> &accounts)
{
    QHash<QByteArray, std::int64_t> byCode;
    QHash<QByteArray, std::int64_t> byClassification;
    SqliteStatement existing(m_db,
        "SELECT CODIGO_CONTA_CONTABIL, CLASSIFICACAO, CODIGO_ECD FROM CONTA_CONTABIL "
        "WHERE CODIGO_EMPRESA = ?1 ORDER BY CODIGO_CONTA_CONTABIL");
    existing.bindInt(1, company);
    // Rows come by ascending id and insert replaces the value of a key, so among stored accounts
    // with the same code or classification the highest id wins.
    while (existing.step()) {
        if (!existing.isNull(2))
            byCode.insert(QByteArray(existing.rawTextAt(2)), existing.intAt(0));
        byClassification.insert(QByteArray(existing.rawTextAt(1)), existing.intAt(0));
    }
    std::int64_t nextId = nextValue(m_db, "SELECT IFNULL(MAX(CODIGO_CONTA_CONTABIL), 0) FROM CONTA_CONTABIL");
    // In SQLite any text sorts above any integer, so a single text CONTA would become the MAX; the
    // typeof condition keeps the count to integers.
    std::int64_t nextShortCode = nextValue(m_db,
        "SELECT IFNULL(MAX(CONTA), 0) FROM CONTA_CONTABIL "
        "WHERE CODIGO_EMPRESA = ?1 AND typeof(CONTA) = 'integer'",
        company);
    SqliteStatement update(m_db,
        "UPDATE CONTA_CONTABIL SET CLASSIFICACAO = ?2, DESCRICAO = ?3, CODIGO_ECD = ?4, "
        "ATIVA = 1 WHERE CODIGO_CONTA_CONTABIL = ?1");
    SqliteStatement insert(m_db,
        "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
        "CONTA, DESCRICAO, ATIVA, CODIGO_ECD) VALUES (?1, ?5, ?2, ?6, ?3, 1, ?4)");
    // Ids already given out in this call. Without it, one account could match a row by code and
    // another the same row by classification, and the second would overwrite the first.
    QSet<std::int64_t> taken;
    int created = 0;
    for (EcdAccount &account : accounts) {
        std::int64_t id = byCode.value(account.code, 0);
        if (id == 0 || taken.contains(id))
            id = byClassification.value(account.classification, 0);
        SqliteStatement *statement = &update;
        if (id == 0 || taken.contains(id)) {
            id = nextId++;
            statement = &insert;
            insert.bindInt(5, company);
            insert.bindInt(6, nextShortCode++);
            ++created;
        }
        taken.insert(id);
        account.id = id;
        // Parameters 1 to 4 mean the same in both statements, so these binds serve either; the two
        // extra ones of the insert are bound above.
        statement->bindInt(1, id);
        statement->bindText(2, account.classification);
        statement->bindText(3, account.description);
        statement->bindText(4, account.code);
        statement->run();
    }
    return created;
}

// Writes one entry with its lines and adds the lines to m_totals; SALDO_CONTA itself waits for
// finish. line.account is the stored id, not a position in the chart.
void EmbeddedLedgerStore::addEntry(QDate date, std::int64_t company, int origin, const QByteArray &history,
    std::span<const LedgerLine> lines, const QByteArray &number)
{
    // Zero means that no id was taken yet. The maxima are read once and then counted in memory, so
    // nothing else may add rows to these two tables until the import ends.
    if (m_nextEntryId == 0) {
        m_nextEntryId
            = nextValue(m_db, "SELECT IFNULL(MAX(ID_LANCAMENTO_CONTABIL), 0) FROM LANCAMENTO_CONTABIL");
        m_nextLineId = nextValue(m_db, "SELECT IFNULL(MAX(ID_ITEM), 0) FROM ITEM_LANCAMENTO_CONTABIL");
    }
    // Many entries share a day, so its text is formatted once; writeTotals uses the same cache.
    auto day = m_dateTexts.find(date.toJulianDay());
    if (day == m_dateTexts.end())
        day = m_dateTexts.emplace(date.toJulianDay(), isoDate(date)).first;
    const std::int64_t entry = m_nextEntryId++;
    m_insertEntry.bindInt(1, entry);
    m_insertEntry.bindText(2, day->second);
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
    for (const LedgerLine &line : lines) {
        m_insertLine.bindInt(1, m_nextLineId++);
        m_insertLine.bindInt(2, entry);
        m_insertLine.bindInt(3, line.account);
        m_insertLine.bindText(4, line.debit ? debitSide : creditSide);
        // The table holds currency units: 1234 cents go in as 12.34, and toCents rounds back to
        // the exact cents.
        m_insertLine.bindDouble(5, double(line.cents) / 100.0);
        // A line without a branch stores null here but counts under branch 0 in the totals;
        // rebuildDay makes the same change with IFNULL.
        if (line.branch == 0)
            m_insertLine.bindNull(6);
        else
            m_insertLine.bindInt(6, line.branch);
        m_insertLine.run();
        m_totals.add(line.account, line.branch, date, line.debit, line.cents);
    }
}

// Writes the sums gathered by addEntry with a plain insert, which relies on clearPeriod having
// removed the period's rows: a row with the same account, branch and day would be a conflict.
void EmbeddedLedgerStore::writeTotals(const std::function<void()> &advance)
{
    // In key order, so that the table's rows go in one after the other.
    SqliteStatement insert(m_db,
        "INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, TOTAL_CREDITO) "
        "VALUES (?1, ?2, ?3, ?4, ?5)");
    std::size_t written = 0;
    for (const DailyTotals::Row &row : m_totals.rows()) {
        // Calls advance on row 65536, 131072 and so on, that is rows / totalsPerStep times rounded
        // down, the number finish allows for.
        if (written++ % totalsPerStep == totalsPerStep - 1)
            advance();
        auto day = m_dateTexts.find(row.day);
        if (day == m_dateTexts.end())
            day = m_dateTexts.emplace(row.day, isoDate(QDate::fromJulianDay(row.day))).first;
        insert.bindInt(1, row.account);
        insert.bindInt(2, row.branch);
        insert.bindText(3, day->second);
        insert.bindDouble(4, double(row.debit) / 100.0);
        insert.bindDouble(5, double(row.credit) / 100.0);
        insert.run();
    }
}

// Adds a correction to an account's total without a branch, on top of any row already there.
// Positive cents go to the debit and negative ones to the credit, the sign convention of
// balancesBefore; rounding keeps the sums at two decimals.
void EmbeddedLedgerStore::addToTotals(std::int64_t account, QDate day, std::int64_t cents)
{
    SqliteStatement upsert(m_db,
        "INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
        "TOTAL_CREDITO) VALUES (?1, 0, ?2, ?3, ?4) "
        "ON CONFLICT (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA) DO UPDATE SET "
        "TOTAL_DEBITO = round(TOTAL_DEBITO + excluded.TOTAL_DEBITO, 2), "
        "TOTAL_CREDITO = round(TOTAL_CREDITO + excluded.TOTAL_CREDITO, 2)");
    upsert.bindInt(1, account);
    upsert.bindText(2, isoDate(day));
    upsert.bindDouble(3, cents > 0 ? double(cents) / 100.0 : 0.0);
    upsert.bindDouble(4, cents < 0 ? double(-cents) / 100.0 : 0.0);
    upsert.run();
}

// Makes a day's totals again from its entry lines alone, which drops any opening correction placed
// on it.
void EmbeddedLedgerStore::rebuildDay(std::int64_t company, QDate day)
{
    SqliteStatement drop(m_db,
        "DELETE FROM SALDO_CONTA WHERE DATA = ?2 AND CODIGO_CONTA_CONTABIL IN ("
        "SELECT CODIGO_CONTA_CONTABIL FROM CONTA_CONTABIL WHERE CODIGO_EMPRESA = ?1)");
    // TOTAL gives 0.0 where SUM would give null, so an account with lines on one side only still
    // gets a number on the other.
    SqliteStatement total(m_db, R"SQL(
INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, TOTAL_CREDITO)
SELECT I.CODIGO_CONTA_CONTABIL, IFNULL(I.ID_FILIAL, 0), L.DATA,
       round(TOTAL(CASE WHEN I.TIPO = 'D' THEN I.VALOR END), 2),
       round(TOTAL(CASE WHEN I.TIPO = 'C' THEN I.VALOR END), 2)
FROM LANCAMENTO_CONTABIL L
JOIN ITEM_LANCAMENTO_CONTABIL I ON I.ID_LANCAMENTO_CONTABIL = L.ID_LANCAMENTO_CONTABIL
WHERE L.CODIGO_EMPRESA = ?1 AND L.DATA = ?2
GROUP BY 1, 2
)SQL");
    // The order matters: the old rows go first, then the new ones are inserted.
    for (SqliteStatement *statement : { &drop, &total }) {
        statement->bindInt(1, company);
        statement->bindText(2, isoDate(day));
        statement->run();
    }
}

// Writes the totals, records this book's openings and works out again the corrections of every
// book that opens from this period on. Returns how many accounts had an opening balance in a
// replaced book but are not among the accounts given. An invalid openingDay records no openings.
std::int64_t EmbeddedLedgerStore::finish(std::int64_t company, QDate openingDay,
    const std::vector<std::int64_t> &accounts, const std::map<std::int64_t, std::int64_t> &openings)
{
    // The steps: the daily totals by so many rows, the indexes, the book's record, then each day
    // before an opening and each book from this period on (counted once read).
    qint64 steps = qint64(m_totals.rows().size() / totalsPerStep) + 3 + qint64(m_openingDays.size()) + 1;
    qint64 step = 0;
    // Captures steps by reference, so the new count set further down reaches the bar.
    const std::function<void()> advance = [&] { m_progress.advance(ImportPhase::Writing, step++, steps); };
    advance();
    // The totals go in before the indexes are made, so that a large load doesn't update them row
    // by row.
    writeTotals(advance);
    // Indexes a new database or a large replacement left out, before the statements that need them.
    EmbeddedSchema::createIndexes(m_db);
    advance();
    const std::set<std::int64_t> chart(accounts.begin(), accounts.end());
    if (openingDay.isValid()) {
        SqliteStatement record(m_db,
            "INSERT INTO SALDO_INICIAL_ECD (CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_ABERTURA, "
            "CODIGO_CONTA_CONTABIL, SALDO_CENTAVOS) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        // Accounts without an opening are recorded with 0 too. If one held 500 cents from earlier
        // books, the 0 leads to a correction of -500 below; without the row the old balance would
        // stay.
        for (const std::int64_t account : accounts) {
            const auto book = openings.find(account);
            record.bindInt(1, company);
            record.bindText(2, isoDate(m_periodStart));
            record.bindText(3, isoDate(m_periodEnd));
            record.bindText(4, isoDate(openingDay));
            record.bindInt(5, account);
            record.bindInt(6, book == openings.end() ? 0 : book->second);
            record.run();
        }
        // A set, so a day already noted by clearPeriod is still rebuilt once.
        m_openingDays.insert(openingDay);
    }
    advance();

    // Every book that opens from this period on, oldest first, as a new database would take them.
    struct Book {
        QDate openingDay;
        std::vector<std::pair<std::int64_t, std::int64_t>> openings;
    };
    std::vector<Book> books;
    SqliteStatement select(m_db,
        "SELECT DATA_ABERTURA, DATA_INICIAL, DATA_FINAL, CODIGO_CONTA_CONTABIL, SALDO_CENTAVOS "
        "FROM SALDO_INICIAL_ECD WHERE CODIGO_EMPRESA = ?1 AND DATA_ABERTURA >= ?2 "
        "ORDER BY DATA_ABERTURA, DATA_INICIAL, DATA_FINAL DESC");
    select.bindInt(1, company);
    select.bindText(2, isoDate(m_periodStart));
    QByteArray lastBook;
    while (select.step()) {
        // The three dates together identify a book, and the sort order keeps its rows adjacent, so
        // a change in them starts a new one. Of two books with the same opening and first day the
        // longer comes first, and the shorter one's figures then prevail for the accounts it
        // lists.
        const QByteArray book = QByteArray(select.rawTextAt(0)) + select.rawTextAt(1) + select.rawTextAt(2);
        if (books.empty() || book != lastBook)
            books.push_back({ QDate::fromString(select.textAt(0), Qt::ISODate), {} });
        lastBook = book;
        books.back().openings.emplace_back(select.intAt(3), select.intAt(4));
    }
    // Replaces the estimate, now that the number of books is known.
    steps = step + qint64(m_openingDays.size() + books.size());
    // Every day is rebuilt before any correction is made. Rebuilding between books would wipe the
    // correction of an earlier book that opens on the same day.
    for (const QDate day : m_openingDays) {
        rebuildDay(company, day.addDays(-1));
        advance();
    }
    for (const Book &book : books) {
        advance();
        // Read anew for each book, because the corrections of the books before it are part of the
        // balance. With 7500 cents held before 1 January and an opening of 10000, the difference
        // of 2500 goes to the debit of 31 December, and the balance then meets the book's figure.
        const auto held = balancesBefore(company, book.openingDay);
        for (const auto &[account, cents] : book.openings) {
            const auto balance = held.find(account);
            const std::int64_t difference = cents - (balance == held.end() ? 0 : balance->second);
            if (difference != 0)
                addToTotals(account, book.openingDay.addDays(-1), difference);
        }
    }

    // The replaced accounts come from clearPeriod, so the count is 0 when no replaced book had a
    // balance.
    std::int64_t outsideChart = 0;
    for (const std::int64_t account : m_replacedAccounts)
        outsideChart += chart.count(account) == 0 ? 1 : 0;
    m_progress.advance(ImportPhase::Writing, steps, steps);
    return outsideChart;
}

} // namespace mc
