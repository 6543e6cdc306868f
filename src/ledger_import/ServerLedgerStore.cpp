/*
 * Writes one book into PostgreSQL through the connection it is given, inside the caller's
 * transaction. clearPeriod has to come first, because it sets the period and collects the opening
 * days that finish works from, and storeChart has to give the accounts their identifiers before
 * entry lines can carry them. addEntry numbers and queues rows for bulk insertion while summing
 * them by day in m_totals. finish sends what is still queued, records the book's openings, works
 * out in memory the daily totals as they must be, and has writeTotals change just the rows that
 * differ from the stored ones.
 */
#include "ServerLedgerStore.h"

#include "DatabaseError.h"
#include "EcdChart.h"
#include "EcdCompany.h"
#include "ServerErrorText.h"

#include <QHash>
#include <QSet>
#include <QSqlError>

namespace mc {

namespace {

// Entry lines sent per COPY (with their entries before them): a few megabytes at a time.
constexpr std::int64_t linesPerFlush = 65536;

// Empty text becomes a typed NULL, so a field the book leaves blank is stored as absent and not as
// an empty string.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QByteArray isoDate(QDate date)
{
    return date.toString(Qt::ISODate).toLatin1();
}

// Reads the text that to_char(..., 'YYYY-MM-DD') gives in the queries below; text in another form
// yields an invalid date.
QDate dateOf(const QVariant &isoText)
{
    return QDate::fromString(isoText.toString(), Qt::ISODate);
}

// Works in whole cents, so no rounding can occur: 5 gives "0.05" and 1230 gives "12.30". The sign
// is written apart because integer division would lose it on small amounts: -5 / 100 is 0, yet the
// text must be "-0.05".
QByteArray amountText(std::int64_t cents)
{
    const std::int64_t whole = cents < 0 ? -cents : cents;
    return QByteArray(cents < 0 ? "-" : "") + QByteArray::number(qlonglong(whole / 100)) + '.'
        + QByteArray::number(qlonglong(whole % 100)).rightJustified(2, '0');
}

// Dates travel as days since this one, so that reading a day costs no parsing.
const QDate dayZero(2000, 1, 1);

} // namespace

// Rows are filled by position, so addEntry must add its values in the order of these columns.
ServerLedgerStore::ServerLedgerStore(QSqlDatabase &db, ImportProgress progress)
    : m_db(db)
    , m_progress(std::move(progress))
    , m_entries(db, QStringLiteral("korva_fis.lancamento_contabil"),
          { { "id_lancamento_contabil", "BIGINT" }, { "data", "DATE" }, { "codigo_empresa", "BIGINT" },
              { "origem", "INTEGER" }, { "historico", "VARCHAR(500)" }, { "numero", "VARCHAR(255)" } })
    , m_lines(db, QStringLiteral("korva_fis.item_lancamento_contabil"),
          { { "id_item", "BIGINT" }, { "id_lancamento_contabil", "BIGINT" },
              { "codigo_conta_contabil", "BIGINT" }, { "tipo", "CHAR(1)" }, { "valor", "NUMERIC(17, 2)" },
              { "id_filial", "BIGINT" } })
{
}

// A failed prepare skips the binding and ends in the same DatabaseError as a failed execution, so
// callers can use the result without testing it. The query reads forward only: its rows can be
// walked once, with next().
QSqlQuery ServerLedgerStore::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Without values the text goes as it is: the server prepares no definitions.
    bool done = values.isEmpty() ? query.exec(sql) : query.prepare(sql);
    if (done && !values.isEmpty()) {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values[i]);
        done = query.exec();
    }
    if (!done)
        throw DatabaseError(ServerErrorText::describe(query.lastError(), m_db), sql);
    return query;
}

// MAX over no rows still returns one row, holding NULL, which reads as 0; the first identifier is
// then 1. The number stays free only while no other session inserts, which the table locks taken
// by ServerLedgerImport ensure.
std::int64_t ServerLedgerStore::nextId(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(sql, values);
    return query.next() ? query.value(0).toLongLong() + 1 : 1;
}

std::int64_t ServerLedgerStore::storeCompany(const EcdCompany &company, bool *created)
{
    const QString cnpj = QString::fromLatin1(company.cnpj);
    QSqlQuery find = run(QStringLiteral("SELECT codigo_empresa FROM korva_fis.empresa WHERE cgc = ? "
                                        "ORDER BY codigo_empresa LIMIT 1"),
        { cnpj });
    const QVariantList details
        = { textOrNull(company.name), textOrNull(QString::fromUtf8(company.stateRegistration)),
              textOrNull(QString::fromLatin1(company.state)) };
    *created = !find.next();
    // The next() that decided this also placed the query on the company's row, so its code can be
    // read directly.
    if (!*created) {
        const std::int64_t code = find.value(0).toLongLong();
        run(QStringLiteral("UPDATE korva_fis.empresa SET razao_social = ?, inscricao_estadual = ?, uf = ? "
                           "WHERE codigo_empresa = ?"),
            details + QVariantList { qlonglong(code) });
        return code;
    }
    const std::int64_t code = nextId(QStringLiteral("SELECT MAX(codigo_empresa) FROM korva_fis.empresa"));
    run(QStringLiteral(
            "INSERT INTO korva_fis.empresa (codigo_empresa, cgc, razao_social, inscricao_estadual, uf) "
            "VALUES (?, ?, ?, ?, ?)"),
        QVariantList { qlonglong(code), textOrNull(cnpj) } + details);
    // A permission already held for this code is left as it is; without the conflict clause a
    // duplicate would fail the statement and, with it, the whole transaction.
    run(QStringLiteral(
            "INSERT INTO korva.empresas_permitidas (codigo_empresa) VALUES (?) ON CONFLICT DO NOTHING"),
        { qlonglong(code) });
    return code;
}

// Notes what the replaced books had opened before deleting them, since finish needs both lists
// after the rows are gone. The stored daily totals are left alone here: finish compares them with
// the new ones and corrects them.
ReplacedBooks ServerLedgerStore::clearPeriod(std::int64_t company, QDate from, QDate to)
{
    m_periodStart = from;
    m_periodEnd = to;
    const QVariantList period = { qlonglong(company), from, to };
    QSqlQuery replacedOpenings
        = run(QStringLiteral("SELECT codigo_conta_contabil FROM korva_fis.saldo_inicial_ecd "
                             "WHERE codigo_empresa = ? AND data_inicial >= ? AND data_final "
                             "<= ? AND saldo_centavos <> 0"),
            period);
    ReplacedBooks replaced;
    while (replacedOpenings.next()) {
        m_replacedAccounts.insert(replacedOpenings.value(0).toLongLong());
        ++replaced.openings;
    }
    // These days include the openings of the books about to be replaced as well as those of later
    // books. The day before each may hold a difference from an earlier import, which finish has to
    // make again or drop.
    QSqlQuery openingDays = run(QStringLiteral("SELECT DISTINCT to_char(data_abertura, 'YYYY-MM-DD') FROM "
                                               "korva_fis.saldo_inicial_ecd WHERE codigo_empresa = ? AND "
                                               "data_abertura >= ?"),
        { qlonglong(company), from });
    while (openingDays.next())
        m_openingDays.insert(dateOf(openingDays.value(0)));

    // A period imported for the first time shows no replacement.
    QSqlQuery held
        = run(QStringLiteral("SELECT EXISTS (SELECT 1 FROM korva_fis.lancamento_contabil WHERE "
                             "codigo_empresa = ? AND data BETWEEN ? AND ?) OR EXISTS (SELECT 1 FROM "
                             "korva_fis.saldo_inicial_ecd WHERE codigo_empresa = ? AND "
                             "data_inicial >= ? AND data_final <= ?)"),
            period + period);
    const bool replacing = held.next() && held.value(0).toBool();
    // Month by month, so that the bar moves and a stop is seen between them; a month's statements
    // are cancelled on the server when the stop comes during them.
    std::vector<QDate> months;
    // Starts from the first of the month even when the period does not: from 15 March to 31 May
    // gives 1 March, 1 April and 1 May, hence four steps, the last for the books' records.
    for (QDate month(from.year(), from.month(), 1); month <= to; month = month.addMonths(1))
        months.push_back(month);
    const qint64 steps = qint64(months.size()) + 1;
    if (replacing)
        m_progress.advance(ImportPhase::Replacing, 0, steps);
    for (std::size_t i = 0; i < months.size(); ++i) {
        // Both ends are cut to the period, so a start on 15 March deletes from the 15th and spares
        // the first two weeks of the month.
        const QVariantList days = { qlonglong(company), std::max(from, months[i]),
            std::min(to, months[i].addMonths(1).addDays(-1)) };
        // Lines go before their entries because company and date are known only through the entry:
        // with the entries gone, this join would find nothing and the lines would stay behind.
        replaced.lines
            += run(QStringLiteral("DELETE FROM korva_fis.item_lancamento_contabil i USING "
                                  "korva_fis.lancamento_contabil l WHERE l.id_lancamento_contabil = "
                                  "i.id_lancamento_contabil AND l.codigo_empresa = ? AND l.data "
                                  "BETWEEN ? AND ?"),
                days)
                   .numRowsAffected();
        replaced.entries
            += run(QStringLiteral("DELETE FROM korva_fis.lancamento_contabil WHERE codigo_empresa "
                                  "= ? AND data BETWEEN ? AND ?"),
                days)
                   .numRowsAffected();
        if (replacing)
            m_progress.advance(ImportPhase::Replacing, qint64(i) + 1, steps);
    }
    run(QStringLiteral(
            "DELETE FROM korva_fis.saldo_inicial_ecd WHERE codigo_empresa = ? AND data_inicial >= ? "
            "AND data_final <= ?"),
        period);
    if (replacing)
        m_progress.advance(ImportPhase::Replacing, steps, steps);
    return replaced;
}

// Matches each account of the book by code, then by classification, and creates it when neither
// gives a free identifier. The accounts are collected in a temporary table, so that one UPDATE and
// one INSERT serve the whole chart. The identifiers are also written back into accounts for the
// caller.
int ServerLedgerStore::storeChart(std::int64_t company, std::vector<EcdAccount> &accounts)
{
    QHash<QByteArray, std::int64_t> byCode;
    QHash<QByteArray, std::int64_t> byClassification;
    QSqlQuery existing = run(QStringLiteral("SELECT codigo_conta_contabil, classificacao, codigo_ecd FROM "
                                            "korva_fis.conta_contabil WHERE codigo_empresa = ? ORDER BY "
                                            "codigo_conta_contabil"),
        { qlonglong(company) });
    // Rows come in ascending identifier and insert() overwrites, so when several stored accounts
    // share a classification the highest identifier is the one matched. Accounts without a book
    // code can be found by classification alone.
    while (existing.next()) {
        if (!existing.value(2).isNull())
            byCode.insert(existing.value(2).toString().toUtf8(), existing.value(0).toLongLong());
        byClassification.insert(existing.value(1).toString().toUtf8(), existing.value(0).toLongLong());
    }
    std::int64_t nextAccount
        = nextId(QStringLiteral("SELECT MAX(codigo_conta_contabil) FROM korva_fis.conta_contabil"));
    std::int64_t nextShortCode
        = nextId(QStringLiteral("SELECT MAX(conta) FROM korva_fis.conta_contabil WHERE codigo_empresa = ?"),
            { qlonglong(company) });

    run(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS conta_importada (codigo_conta_contabil BIGINT, "
        "conta BIGINT, classificacao VARCHAR(40), descricao VARCHAR(200), codigo_ecd VARCHAR(255)) "
        "ON COMMIT DROP"));
    ServerBulkInsert chart(m_db, QStringLiteral("conta_importada"),
        { { "codigo_conta_contabil", "BIGINT" }, { "conta", "BIGINT" }, { "classificacao", "VARCHAR(40)" },
            { "descricao", "VARCHAR(200)" }, { "codigo_ecd", "VARCHAR(255)" } });
    QSet<std::int64_t> taken;
    int created = 0;
    for (EcdAccount &account : accounts) {
        std::int64_t id = byCode.value(account.code, 0);
        // An identifier serves one account of the book. If stored account 7 has code 10 and
        // classification 1.1, the book's code 10 takes it; a later code 11, also classified 1.1,
        // finds 7 taken and becomes a new account.
        if (id == 0 || taken.contains(id))
            id = byClassification.value(account.classification, 0);
        std::int64_t shortCode = 0;
        if (id == 0 || taken.contains(id)) {
            id = nextAccount++;
            shortCode = nextShortCode++;
            ++created;
        }
        taken.insert(id);
        account.id = id;
        // An empty conta marks an account already stored. The UPDATE below takes those rows and
        // leaves their short code as it was; the INSERT takes the rows that have one.
        chart.add(id);
        if (shortCode == 0)
            chart.add(QByteArrayView());
        else
            chart.add(shortCode);
        chart.add(account.classification);
        chart.add(account.description.toUtf8());
        chart.add(account.code);
        chart.endRow();
    }
    chart.flush();
    // Rows that would not change are not rewritten. IS DISTINCT FROM also treats NULL as a value:
    // with <>, a stored account whose only difference is a missing codigo_ecd would compare as
    // NULL and miss its update.
    run(QStringLiteral("UPDATE korva_fis.conta_contabil c SET classificacao = t.classificacao, descricao = "
                       "t.descricao, codigo_ecd = t.codigo_ecd, ativa = 1 FROM conta_importada t WHERE "
                       "t.conta IS NULL AND c.codigo_conta_contabil = t.codigo_conta_contabil AND "
                       "(c.classificacao, c.descricao, c.codigo_ecd, c.ativa) IS DISTINCT FROM "
                       "(t.classificacao, t.descricao, t.codigo_ecd, 1)"));
    run(QStringLiteral(
            "INSERT INTO korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, "
            "classificacao, conta, descricao, ativa, codigo_ecd) SELECT codigo_conta_contabil, ?, "
            "classificacao, conta, descricao, 1, codigo_ecd FROM conta_importada WHERE conta IS NOT "
            "NULL"),
        { qlonglong(company) });
    // Dropped now and not at the commit, because IF NOT EXISTS would let another call in the same
    // transaction find these rows again.
    run(QStringLiteral("DROP TABLE conta_importada"));
    return created;
}

void ServerLedgerStore::addEntry(QDate date, std::int64_t company, int origin, const QByteArray &history,
    std::span<const LedgerLine> lines, const QByteArray &number)
{
    // Zero means the numbers have not been read yet. They are read once and then counted here,
    // because rows still queued are not in the tables and a second MAX would give the same numbers
    // again.
    if (m_nextEntryId == 0) {
        m_nextEntryId
            = nextId(QStringLiteral("SELECT MAX(id_lancamento_contabil) FROM korva_fis.lancamento_contabil"));
        m_nextLineId = nextId(QStringLiteral("SELECT MAX(id_item) FROM korva_fis.item_lancamento_contabil"));
    }
    const std::int64_t entry = m_nextEntryId++;
    const QByteArray day = isoDate(date);
    m_entries.add(entry);
    m_entries.add(day);
    m_entries.add(company);
    m_entries.add(std::int64_t(origin));
    m_entries.add(history);
    m_entries.add(number);
    m_entries.endRow();
    for (const LedgerLine &line : lines) {
        m_lines.add(m_nextLineId++);
        m_lines.add(entry);
        m_lines.add(line.account);
        m_lines.add(line.debit ? "D" : "C");
        m_lines.add(amountText(line.cents));
        // Branch 0 is stored as NULL in the lines but as 0 in the daily totals; readLineTotals
        // turns the NULL back into 0 so that the keys of both agree.
        if (line.branch == 0)
            m_lines.add(QByteArrayView());
        else
            m_lines.add(line.branch);
        m_lines.endRow();
        m_totals.add(line.account, line.branch, date, line.debit, line.cents);
    }
    // Tested after the whole entry, so an entry and its lines go in the same flush. The limit can
    // be passed by one entry's lines: 65530 queued rows and an entry of 10 send 65540.
    if (m_lines.pendingRows() >= linesPerFlush)
        flushEntries();
}

void ServerLedgerStore::flushEntries()
{
    // Lines refer to their entries: the entries go first.
    m_entries.flush();
    m_lines.flush();
}

bool ServerLedgerStore::inPeriod(qint64 day) const
{
    return day >= m_periodStart.toJulianDay() && day <= m_periodEnd.toJulianDay();
}

// Adds the company's stored totals from..to, both included, to stored, in cents. The date arrives
// as a day count from dayZero: 31 is 1 February 2000, and adding dayZero's Julian day gives the
// day used in the key.
void ServerLedgerStore::readTotals(std::int64_t company, QDate from, QDate to, DayRows &stored)
{
    QSqlQuery totals
        = run(QStringLiteral("SELECT s.codigo_conta_contabil, s.id_filial, s.data - ?, "
                             "CAST(s.total_debito * 100 AS BIGINT), CAST(s.total_credito * 100 AS "
                             "BIGINT) FROM korva_fis.saldo_conta s JOIN korva_fis.conta_contabil c ON "
                             "c.codigo_conta_contabil = s.codigo_conta_contabil WHERE "
                             "c.codigo_empresa = ? AND s.data BETWEEN ? AND ?"),
            { dayZero, qlonglong(company), from, to });
    const qint64 zero = dayZero.toJulianDay();
    while (totals.next())
        stored[{
            totals.value(0).toLongLong(), totals.value(1).toLongLong(), zero + totals.value(2).toLongLong() }]
            = { totals.value(3).toLongLong(), totals.value(4).toLongLong() };
}

// Sums one day's entry lines into wanted. Opening differences have no lines, so the result is the
// day without them, ready for finish to add the current ones. The outer COALESCE gives 0 to an
// account that moved on one side only.
void ServerLedgerStore::readLineTotals(std::int64_t company, QDate day, DayRows &wanted)
{
    QSqlQuery lines
        = run(QStringLiteral("SELECT i.codigo_conta_contabil, COALESCE(i.id_filial, 0), "
                             "CAST(COALESCE(SUM(CASE WHEN i.tipo = 'D' THEN i.valor END), 0) * 100 AS "
                             "BIGINT), CAST(COALESCE(SUM(CASE WHEN i.tipo = 'C' THEN i.valor END), 0) * "
                             "100 AS BIGINT) FROM korva_fis.lancamento_contabil l JOIN "
                             "korva_fis.item_lancamento_contabil i ON i.id_lancamento_contabil = "
                             "l.id_lancamento_contabil WHERE l.codigo_empresa = ? AND l.data = ? "
                             "GROUP BY 1, 2"),
            { qlonglong(company), day });
    while (lines.next())
        wanted[{ lines.value(0).toLongLong(), lines.value(1).toLongLong(), day.toJulianDay() }]
            = { lines.value(2).toLongLong(), lines.value(3).toLongLong() };
}

// Debits less credits of each account, in cents, for the days from..before with before left out.
// That lets finish add consecutive ranges without counting a day twice. An invalid from means from
// the beginning.
std::unordered_map<std::int64_t, std::int64_t> ServerLedgerStore::storedBalances(
    std::int64_t company, QDate from, QDate before)
{
    QSqlQuery sums
        = run(QStringLiteral("SELECT s.codigo_conta_contabil, CAST(SUM(s.total_debito - "
                             "s.total_credito) * 100 AS BIGINT) FROM korva_fis.saldo_conta s JOIN "
                             "korva_fis.conta_contabil c ON c.codigo_conta_contabil = "
                             "s.codigo_conta_contabil WHERE c.codigo_empresa = ? AND s.data >= ? AND "
                             "s.data < ? GROUP BY 1"),
            { qlonglong(company), from.isValid() ? from : QDate(1, 1, 1), before });
    std::unordered_map<std::int64_t, std::int64_t> balances;
    while (sums.next())
        balances[sums.value(0).toLongLong()] = sums.value(1).toLongLong();
    return balances;
}

std::int64_t ServerLedgerStore::finish(std::int64_t company, QDate openingDay,
    const std::vector<std::int64_t> &accounts, const std::map<std::int64_t, std::int64_t> &openings)
{
    // The steps: the last entries, the book's record, the stored totals of the period and of each
    // day before an opening, the openings' arithmetic, then the totals written in three statements.
    const qint64 steps = 7 + qint64(m_openingDays.size()) + (openingDay.isValid() ? 1 : 0);
    qint64 step = 0;
    const std::function<void()> advance = [&] { m_progress.advance(ImportPhase::Writing, step++, steps); };
    advance();
    flushEntries();
    advance();
    const std::set<std::int64_t> chart(accounts.begin(), accounts.end());
    if (openingDay.isValid()) {
        ServerBulkInsert record(m_db, QStringLiteral("korva_fis.saldo_inicial_ecd"),
            { { "codigo_empresa", "BIGINT" }, { "data_inicial", "DATE" }, { "data_final", "DATE" },
                { "data_abertura", "DATE" }, { "codigo_conta_contabil", "BIGINT" },
                { "saldo_centavos", "BIGINT" } });
        const QByteArray from = isoDate(m_periodStart);
        const QByteArray to = isoDate(m_periodEnd);
        const QByteArray opening = isoDate(openingDay);
        // Accounts without an opening are recorded too, as zero. That row is what makes the book
        // close a balance left by earlier books; without it the account would carry that balance
        // over.
        for (const std::int64_t account : accounts) {
            const auto book = openings.find(account);
            record.add(company);
            record.add(from);
            record.add(to);
            record.add(opening);
            record.add(account);
            record.add(book == openings.end() ? std::int64_t(0) : book->second);
            record.endRow();
        }
        record.flush();
        m_openingDays.insert(openingDay);
    }
    advance();

    // Every book that opens from this period on, oldest first, as a new database would take them.
    struct Book {
        QDate openingDay;
        std::vector<std::pair<std::int64_t, std::int64_t>> openings;
    };
    std::vector<Book> books;
    // The book just recorded is among these rows, so it goes through the same arithmetic as the
    // later ones. Of two books with the same opening and first day, the longer comes first and the
    // shorter has the last word on its accounts.
    QSqlQuery select
        = run(QStringLiteral("SELECT to_char(data_abertura, 'YYYY-MM-DD'), to_char(data_inicial, "
                             "'YYYY-MM-DD'), to_char(data_final, 'YYYY-MM-DD'), "
                             "codigo_conta_contabil, saldo_centavos FROM korva_fis.saldo_inicial_ecd "
                             "WHERE codigo_empresa = ? AND data_abertura >= ? ORDER BY data_abertura, "
                             "data_inicial, data_final DESC"),
            { qlonglong(company), m_periodStart });
    QString lastBook;
    while (select.next()) {
        const QString book
            = select.value(0).toString() + select.value(1).toString() + select.value(2).toString();
        // The three dates identify a book and are also the sort order, so its rows come together
        // and a change of key starts the next one.
        if (books.empty() || book != lastBook)
            books.push_back({ dateOf(select.value(0)), {} });
        lastBook = book;
        books.back().openings.emplace_back(select.value(3).toLongLong(), select.value(4).toLongLong());
    }

    // The daily totals this import decides: the period's and those of the days before the openings
    // outside it, as stored and as they must be (made from the lines, then given the openings'
    // differences).
    DayRows stored;
    DayRows wanted;
    readTotals(company, m_periodStart, m_periodEnd, stored);
    advance();
    for (const QDate day : m_openingDays) {
        const QDate eve = day.addDays(-1);
        // Days inside the period are already covered by the totals read above and by m_totals.
        // Importing 2022 when 2023 is stored, 31 December 2022 is skipped here while 31 December
        // 2021 is read.
        if (!inPeriod(eve.toJulianDay())) {
            readTotals(company, eve, eve, stored);
            readLineTotals(company, eve, wanted);
        }
        advance();
    }
    for (const DailyTotals::Row &row : m_totals.rows())
        wanted[{ row.account, row.branch, row.day }] = { row.debit, row.credit };
    std::unordered_map<std::int64_t, std::int64_t> storedBefore;
    QDate storedUpTo;
    for (const Book &book : books) {
        const qint64 opening = book.openingDay.toJulianDay();
        // Extends the stored balances by the days since the previous book's opening, instead of
        // summing from the beginning for each book; books that open on the same day share them.
        if (!storedUpTo.isValid() || book.openingDay > storedUpTo) {
            for (const auto &[account, cents] : storedBalances(company, storedUpTo, book.openingDay))
                storedBefore[account] += cents;
            storedUpTo = book.openingDay;
        }
        // Turns the stored balance into the one that will stand: the old rows of the days being
        // decided come out and their new rows go in. With 100.00 stored, 20.00 of it an old
        // difference now dropped, held is 80.00. Since wanted already has the differences of the
        // books before this one, the order of the books matters.
        std::unordered_map<std::int64_t, std::int64_t> held = storedBefore;
        for (const auto &[key, amounts] : stored)
            if (key.day < opening)
                held[key.account] -= amounts.debit - amounts.credit;
        for (const auto &[key, amounts] : wanted)
            if (key.day < opening)
                held[key.account] += amounts.debit - amounts.credit;
        for (const auto &[account, cents] : book.openings) {
            const auto balance = held.find(account);
            const std::int64_t difference = cents - (balance == held.end() ? 0 : balance->second);
            // Leaving here also avoids creating an empty row in wanted, which would be written as
            // a total of zero.
            if (difference == 0)
                continue;
            // The day before the opening may have movement of its own, so the difference is added
            // to the row. A book balance of 90.00 against 80.00 held adds a debit of 10.00; one of
            // -50.00 against nothing held adds a credit of 50.00.
            Amounts &row = wanted[{ account, 0, opening - 1 }];
            (difference > 0 ? row.debit : row.credit) += difference > 0 ? difference : -difference;
        }
    }
    advance();
    writeTotals(stored, wanted, advance);

    std::int64_t outsideChart = 0;
    for (const std::int64_t account : m_replacedAccounts)
        outsideChart += chart.count(account) == 0 ? 1 : 0;
    m_progress.advance(ImportPhase::Writing, steps, steps);
    return outsideChart;
}

// Compares the two sets by account, branch and day: a row only in wanted is inserted, one with
// other amounts is updated, one only in stored is deleted, and equal rows cost no write.
void ServerLedgerStore::writeTotals(
    const DayRows &stored, const DayRows &wanted, const std::function<void()> &advance)
{
    const std::vector<ServerBulkInsert::Column> columns
        = { { "codigo_conta_contabil", "BIGINT" }, { "id_filial", "BIGINT" }, { "data", "DATE" },
              { "total_debito", "NUMERIC(17, 2)" }, { "total_credito", "NUMERIC(17, 2)" } };
    // Rows to change or remove (null totals) go through a table of the transaction's own.
    run(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS saldo_alterado (codigo_conta_contabil BIGINT, id_filial "
        "BIGINT, data DATE, total_debito NUMERIC(17, 2), total_credito NUMERIC(17, 2)) ON COMMIT "
        "DROP"));
    ServerBulkInsert inserted(m_db, QStringLiteral("korva_fis.saldo_conta"), columns);
    ServerBulkInsert changed(m_db, QStringLiteral("saldo_alterado"), columns);
    const auto add = [](ServerBulkInsert &rows, const DayKey &key, const Amounts *amounts) {
        rows.add(key.account);
        rows.add(key.branch);
        rows.add(isoDate(QDate::fromJulianDay(key.day)));
        // The text made by amountText lives until the end of this statement, so the view over it
        // must be used within the call and not kept in a variable.
        rows.add(amounts ? QByteArrayView(amountText(amounts->debit)) : QByteArrayView());
        rows.add(amounts ? QByteArrayView(amountText(amounts->credit)) : QByteArrayView());
        rows.endRow();
        if (rows.pendingRows() >= linesPerFlush)
            rows.flush();
    };
    for (const auto &[key, amounts] : wanted) {
        const auto now = stored.find(key);
        if (now == stored.end())
            add(inserted, key, &amounts);
        else if (!(now->second == amounts))
            add(changed, key, &amounts);
    }
    // A stored row that nothing accounts for any more, such as a replaced book's day without new
    // entries, is sent with null totals, which the DELETE below looks for.
    for (const auto &[key, amounts] : stored)
        if (!wanted.contains(key))
            add(changed, key, nullptr);
    inserted.flush();
    changed.flush();
    advance();
    run(QStringLiteral(
        "UPDATE korva_fis.saldo_conta s SET total_debito = a.total_debito, total_credito = "
        "a.total_credito FROM saldo_alterado a WHERE a.total_debito IS NOT NULL AND "
        "s.codigo_conta_contabil = a.codigo_conta_contabil AND s.id_filial = a.id_filial AND s.data "
        "= a.data"));
    run(QStringLiteral(
        "DELETE FROM korva_fis.saldo_conta s USING saldo_alterado a WHERE a.total_debito IS NULL "
        "AND s.codigo_conta_contabil = a.codigo_conta_contabil AND s.id_filial = a.id_filial AND "
        "s.data = a.data"));
    advance();
    run(QStringLiteral("DROP TABLE saldo_alterado"));
}

} // namespace mc
