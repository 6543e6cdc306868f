/*
 * Reads an ECD file in one pass, checking its records as they come and handing the results to a
 * LedgerStore. The first line names the company and the period, whose earlier books the store
 * clears at once. The chart is closed and stored when the first period, balance or entry needs it;
 * an entry is held in memory until the record after its lines, then checked and stored. The
 * balances are checked and the openings handed over only after 9999. A failure can therefore come
 * after the store has written, so the caller must roll back its transaction.
 */
#include "LedgerImporter.h"

#include "EcdValues.h"
#include "LedgerFileError.h"
#include "LineReader.h"

namespace mc {

namespace {

// Fields per record in layout 9, the record type included.
constexpr int companyFields = 23;
constexpr int accountFields = 8;
constexpr int periodFields = 3;
constexpr int balanceFields = 9;
constexpr int entryFields = 6;
// The type is field 0, so the data of an I250 record are fields 1 to 8.
constexpr int lineFields = 9;
constexpr int endFields = 2;

// Progress and the cancel flag are looked at every so many lines.
constexpr qint64 progressInterval = 16384;

// One message for every failure of the first line: an empty file, a line not framed by bars, or a
// record other than 0000 with LECD.
QString notAnEcdFile()
{
    return QStringLiteral("o arquivo não começa com |0000|LECD|: não é uma escrituração ECD.");
}

// An entry marked E is stored with the closing origin; N and X both get the ordinary one.
constexpr int closingOrigin = 9;
constexpr int ordinaryOrigin = 1;

} // namespace

LedgerImporter::LedgerImporter(LedgerStore &store, ImportProgress progress)
    : m_store(store)
    , m_progress(std::move(progress))
{
}

// The count must match exactly, so extra fields are refused like absent ones. It runs before a
// record's fields are read by position.
void LedgerImporter::requireFields(const EcdRecord &record, int count) const
{
    if (record.fieldCount() != count)
        throw LedgerFileError(record.line(), record.typeName(),
            QStringLiteral("%1 campos, o leiaute pede %2.").arg(record.fieldCount()).arg(count));
}

// Amounts are whole cents, which lets finishEntry compare totals exactly. The name is the layout's
// field name and serves only the message.
std::int64_t LedgerImporter::amountOf(const EcdRecord &record, int field, const char *name) const
{
    const auto cents = EcdValues::cents(record.field(field));
    if (!cents)
        throw LedgerFileError(record.line(), record.typeName(),
            QStringLiteral("valor %1 fora do formato (dígitos e até duas casas após a vírgula, "
                           "até %2): \"%3\".")
                .arg(QLatin1String(name), EcdValues::formatCents(EcdValues::maxCents),
                    EcdValues::text(record.field(field))));
    return *cents;
}

// The loop stops at 9999, so whatever follows that record, such as a digital signature, is neither
// read nor checked.
ImportSummary LedgerImporter::run(LineReader &reader)
{
    EcdRecord record;
    bool ended = false;
    while (!ended && reader.next()) {
        if (reader.lineNumber() % progressInterval == 0)
            m_progress.advance(ImportPhase::Reading, reader.position(), reader.size());
        if (!record.parse(reader.line(), reader.lineNumber()))
            throw LedgerFileError(reader.lineNumber(), QByteArray(),
                reader.lineNumber() == 1 ? notAnEcdFile()
                                         : QStringLiteral("a linha deve começar e terminar com \"|\"."));
        const QByteArrayView type = record.type();
        if (reader.lineNumber() == 1) {
            if (type != "0000" || record.field(1) != "LECD")
                throw LedgerFileError(1, QByteArray(), notAnEcdFile());
            readCompany(record);
            m_progress.advance(ImportPhase::Reading, reader.position(), reader.size());
            continue;
        }
        // An entry has no closing record, so the first record that is not I250 ends it, even one
        // that is skipped below. This must come before the dispatch: startEntry would otherwise
        // empty the lines of the previous entry before they were checked and stored.
        if (type != "I250" && m_inEntry)
            finishEntry();
        if (type == "I250") {
            addLine(record);
        } else if (type == "I200") {
            startEntry(record);
        } else if (type == "I050") {
            requireFields(record, accountFields);
            m_chart.add(record);
        } else if (type == "I150") {
            requireFields(record, periodFields);
            finishChart();
            m_balances.addPeriod(record, m_company.from, m_company.to);
        } else if (type == "I155") {
            requireFields(record, balanceFields);
            // The balance is looked up in the chart, which must be complete by then.
            finishChart();
            m_balances.addBalance(record, m_chart);
        } else if (type == "9999") {
            requireFields(record, endFields);
            ended = true;
        } else if (type == "0000") {
            throw LedgerFileError(record.line(), "0000", QStringLiteral("registro de abertura repetido."));
        } else {
            // Other types are only counted, with no check of their fields; a type's first
            // occurrence starts from zero.
            ++m_summary.skippedRecords[record.typeName()];
        }
    }
    // An empty file never enters the loop. It is told apart here, before the check for 9999, to
    // get the message for a file that is not an ECD.
    if (reader.lineNumber() == 0)
        throw LedgerFileError(1, QByteArray(), notAnEcdFile());
    // The line named is the one where the record was expected: 121 for a file that stops after
    // 120. Past this check no entry is still open, since 9999 closes the last one.
    if (!ended)
        throw LedgerFileError(reader.lineNumber() + 1, QByteArray(),
            QStringLiteral("o arquivo termina sem o registro de encerramento 9999: está incompleto."));
    // Reading may have ended before the last byte, so the bar is filled explicitly.
    m_progress.advance(ImportPhase::Reading, reader.size(), reader.size());
    finish();
    return m_summary;
}

// All checks come before the first call to the store, so a bad opening record changes nothing
// there. A period of a single day is accepted.
void LedgerImporter::readCompany(const EcdRecord &record)
{
    requireFields(record, companyFields);
    const auto from = EcdValues::date(record.field(2));
    const auto to = EcdValues::date(record.field(3));
    if (!from || !to || *from > *to)
        throw LedgerFileError(record.line(), "0000",
            QStringLiteral("período da escrituração inválido: \"%1\" a \"%2\".")
                .arg(EcdValues::text(record.field(2)), EcdValues::text(record.field(3))));
    if (record.field(5).isEmpty())
        throw LedgerFileError(record.line(), "0000", QStringLiteral("CNPJ vazio."));
    m_company.from = *from;
    m_company.to = *to;
    m_company.name = EcdValues::text(record.field(4));
    m_company.cnpj = record.field(5).toByteArray();
    m_company.state = record.field(6).toByteArray();
    m_company.stateRegistration = EcdValues::utf8(record.field(7));

    // The store returns the company's id, which the later calls to it need.
    m_summary.company = m_store.storeCompany(m_company, &m_summary.newCompany);
    m_summary.companyName = m_company.name;
    m_summary.cnpj = m_company.cnpj;
    m_summary.from = m_company.from;
    m_summary.to = m_company.to;
    // Must come before any entry is stored: the book's own entries fall in the same period as the
    // ones removed.
    const ReplacedBooks replaced = m_store.clearPeriod(m_summary.company, m_company.from, m_company.to);
    m_summary.replacedEntries = replaced.entries;
    m_summary.replacedLines = replaced.lines;
    m_summary.replacedOpenings = replaced.openings;
}

// Called wherever the finished chart is needed; the first call does the work and the later ones
// return at once.
void LedgerImporter::finishChart()
{
    if (m_chart.isFinished())
        return;
    m_chart.finish();
    m_summary.accounts = int(m_chart.accounts().size());
    m_summary.bookCodesAsClassification = m_chart.usesBookCodes();
    // Accounts are passed as a modifiable list, and finishEntry and finish read their ids
    // afterwards, so this must precede the first stored entry.
    m_summary.newAccounts = m_store.storeChart(m_summary.company, m_chart.accounts());
}

// Checks the header and opens the entry. The entry is marked open only after the last check, and
// nothing reaches the store until finishEntry.
void LedgerImporter::startEntry(const EcdRecord &record)
{
    requireFields(record, entryFields);
    finishChart();
    // Always throws, so the code after a failed test does not run and can rely on the value, as
    // *date does.
    const auto fail = [&](const QString &problem) { throw LedgerFileError(record.line(), "I200", problem); };
    const auto date = EcdValues::date(record.field(2));
    if (!date)
        fail(QStringLiteral("data do lançamento (DT_LCTO) inválida: \"%1\".")
                 .arg(EcdValues::text(record.field(2))));
    if (*date < m_company.from || *date > m_company.to)
        fail(QStringLiteral("data do lançamento %1 fora do período da escrituração (%2 a %3).")
                 .arg(EcdValues::formatDate(*date), EcdValues::formatDate(m_company.from),
                     EcdValues::formatDate(m_company.to)));
    // -1 means that no I150 has come before this entry; finishEntry then leaves the balances
    // alone. With periods known, a date outside them is an error.
    m_entryPeriod = -1;
    if (m_balances.hasPeriods()) {
        m_entryPeriod = m_balances.periodOf(*date);
        if (m_entryPeriod < 0)
            fail(QStringLiteral("data do lançamento %1 fora dos períodos dos saldos (I150).")
                     .arg(EcdValues::formatDate(*date)));
    }
    const QByteArrayView kind = record.field(4);
    if (kind != "N" && kind != "E" && kind != "X")
        fail(QStringLiteral("indicador do tipo de lançamento (IND_LCTO) deve ser N, E ou X, não \"%1\".")
                 .arg(EcdValues::text(kind)));
    // This date is optional and only its format is checked; the entry is stored under DT_LCTO.
    if (!record.field(5).isEmpty() && !EcdValues::date(record.field(5)))
        fail(QStringLiteral("data do lançamento extemporâneo (DT_LCTO_EXT) inválida: \"%1\".")
                 .arg(EcdValues::text(record.field(5))));
    m_entryValue = amountOf(record, 3, "VL_LCTO");
    m_inEntry = true;
    // Kept because the totals are checked only after the I250 lines are read, while the error must
    // name the I200 line.
    m_entryLine = record.line();
    m_entryDate = *date;
    m_entryClosing = kind == "E";
    m_entryNumber = EcdValues::utf8(record.field(1));
    m_entryHistory.clear();
    m_entryLines.clear();
}

void LedgerImporter::addLine(const EcdRecord &record)
{
    requireFields(record, lineFields);
    const auto fail = [&](const QString &problem) { throw LedgerFileError(record.line(), "I250", problem); };
    if (!m_inEntry)
        fail(QStringLiteral("partida sem lançamento: o registro I200 deve vir antes."));
    // The position in the chart, negative when the code is unknown; it is turned into the database
    // id only when the entry is stored.
    const int account = m_chart.indexOf(record.field(1));
    if (account < 0)
        fail(QStringLiteral("a conta \"%1\" não existe no plano de contas (I050).")
                 .arg(EcdValues::text(record.field(1))));
    if (!m_chart.accounts()[std::size_t(account)].analytic)
        fail(QStringLiteral("a conta \"%1\" é sintética; lançamentos só em contas analíticas.")
                 .arg(EcdValues::text(record.field(1))));
    const QByteArrayView side = record.field(4);
    if (side != "D" && side != "C")
        fail(QStringLiteral("indicador de débito/crédito (IND_DC) deve ser D ou C, não \"%1\".")
                 .arg(EcdValues::text(side)));
    m_entryLines.push_back({ account, side == "D", amountOf(record, 3, "VL_DC") });
    // The entry takes the first history that is not empty: lines with "", "Aluguel" and "Multa"
    // give "Aluguel".
    if (m_entryHistory.isEmpty())
        m_entryHistory = EcdValues::utf8(record.field(7));
}

// Checks the gathered lines as a whole, then posts them to the balances and the store. Both wait
// until every check has passed, so a refused entry is never handed over.
void LedgerImporter::finishEntry()
{
    m_inEntry = false;
    const auto fail = [&](const QString &problem) { throw LedgerFileError(m_entryLine, "I200", problem); };
    if (m_entryLines.size() < 2)
        fail(QStringLiteral("o lançamento tem %1 partida(s) (I250); são precisas ao menos duas.")
                 .arg(m_entryLines.size()));
    std::int64_t debits = 0;
    std::int64_t credits = 0;
    for (const PendingLine &line : m_entryLines) {
        std::int64_t &total = line.debit ? debits : credits;
        total += line.cents;
        // Past the largest amount a total can no longer equal VL_LCTO; stopping there keeps the sum
        // of amounts of at most maxCents each far from overflowing.
        if (total > EcdValues::maxCents)
            fail(QStringLiteral("as partidas a %1 somam mais que %2, o maior valor aceito.")
                     .arg(line.debit ? QStringLiteral("débito") : QStringLiteral("crédito"),
                         EcdValues::formatCents(EcdValues::maxCents)));
    }
    // For example, a debit of 100,00 against credits of 60,00 and 40,00 gives 10000 cents on both
    // sides, and VL_LCTO must be 10000 too.
    if (debits != credits)
        fail(QStringLiteral("débitos %1 diferem dos créditos %2 das partidas.")
                 .arg(EcdValues::formatCents(debits), EcdValues::formatCents(credits)));
    // The two sides are equal by now, so comparing one of them is enough.
    if (debits != m_entryValue)
        fail(QStringLiteral("valor do lançamento (VL_LCTO) %1 difere do total das partidas, %2.")
                 .arg(EcdValues::formatCents(m_entryValue), EcdValues::formatCents(debits)));
    m_ledgerLines.clear();
    for (const PendingLine &line : m_entryLines) {
        // The balances go by chart position, the store by account id, so each line is passed on in
        // both forms.
        m_ledgerLines.push_back(
            { m_chart.accounts()[std::size_t(line.account)].id, line.debit, line.cents, 0 });
        if (m_entryPeriod >= 0)
            m_balances.addPosting(line.account, m_entryPeriod, line.debit, line.cents);
    }
    m_store.addEntry(m_entryDate, m_summary.company, m_entryClosing ? closingOrigin : ordinaryOrigin,
        m_entryHistory, m_ledgerLines, m_entryNumber);
    ++m_summary.entries;
    if (m_entryClosing)
        ++m_summary.closingEntries;
    m_summary.lines += std::int64_t(m_entryLines.size());
}

void LedgerImporter::finish()
{
    // A book with no period, balance or entry has not had its chart stored yet.
    finishChart();
    // Needs the postings of every entry, and comes before the store's final writes so that a
    // failure skips them.
    m_balances.check(m_chart);
    std::vector<std::int64_t> accounts;
    accounts.reserve(m_chart.accounts().size());
    // Every account of the chart is listed, with or without an opening, so the store can tell
    // which replaced openings lie outside it.
    for (const EcdAccount &account : m_chart.accounts())
        accounts.push_back(account.id);
    std::map<std::int64_t, std::int64_t> openings;
    // Zero openings are dropped, so the summary counts only accounts that start with a balance.
    for (const auto &[index, cents] : m_balances.openings())
        if (cents != 0)
            openings[m_chart.accounts()[std::size_t(index)].id] = cents;
    m_summary.openingBalances = int(openings.size());
    m_summary.replacedOpeningsOutsideChart
        = m_store.finish(m_summary.company, m_balances.firstPeriodStart(), accounts, openings);
}

} // namespace mc
