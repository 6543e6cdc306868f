/*
 * Checks a book's periodic balances against each other and against its entry lines. Each balance
 * is tested on its own as it arrives, then summed into one set of figures per period and account,
 * where the postings are summed too. Periods must be added before the balances and postings that
 * refer to them, and the final check runs once everything is in. That check relies on the figures
 * being ordered by period first, so that each account is visited in time order.
 */
#include "EcdBalances.h"

#include "EcdChart.h"
#include "EcdRecord.h"
#include "EcdValues.h"
#include "LedgerFileError.h"

#include <algorithm>

namespace mc {

namespace {

// Debits are positive and credits negative: 1500 with "C" becomes -1500. Any other indicator would
// count as a debit, so addBalance refuses all but D and C before calling this.
std::int64_t signedAmount(std::int64_t cents, QByteArrayView indicator)
{
    return indicator == "C" ? -cents : cents;
}

QString signedText(std::int64_t cents)
{
    if (cents == 0)
        return QStringLiteral("0,00");
    return EcdValues::formatCents(cents < 0 ? -cents : cents)
        + (cents < 0 ? QStringLiteral(" C") : QStringLiteral(" D"));
}

} // namespace

void EcdBalances::addPeriod(const EcdRecord &record, QDate from, QDate to)
{
    // fail throws and so never returns; the code after each test may rely on the condition
    // holding, as with the dereferenced dates below.
    const auto fail
        = [&](const QString &problem) { throw LedgerFileError(record.line(), record.typeName(), problem); };
    const auto start = EcdValues::date(record.field(1));
    const auto end = EcdValues::date(record.field(2));
    if (!start || !end)
        fail(QStringLiteral("data inicial ou final do período inválida: \"%1\" a \"%2\".")
                 .arg(EcdValues::text(record.field(1)), EcdValues::text(record.field(2))));
    if (*start > *end || *start < from || *end > to)
        fail(QStringLiteral("período %1 a %2 fora do período da escrituração (%3 a %4).")
                 .arg(EcdValues::formatDate(*start), EcdValues::formatDate(*end), EcdValues::formatDate(from),
                     EcdValues::formatDate(to)));
    // Each period must start after the last one ends, which keeps m_periods sorted and without
    // overlaps, as the binary search in periodOf needs. Gaps between periods are accepted.
    if (!m_periods.empty() && *start <= m_periods.back().to)
        fail(QStringLiteral("o período %1 a %2 não vem depois do período anterior (até %3).")
                 .arg(EcdValues::formatDate(*start), EcdValues::formatDate(*end),
                     EcdValues::formatDate(m_periods.back().to)));
    m_periods.push_back({ *start, *end, record.line() });
}

void EcdBalances::addBalance(const EcdRecord &record, const EcdChart &chart)
{
    const auto fail
        = [&](const QString &problem) { throw LedgerFileError(record.line(), record.typeName(), problem); };
    if (m_periods.empty())
        fail(QStringLiteral("saldo sem período: o registro I150 deve vir antes."));
    const int account = chart.indexOf(record.field(1));
    if (account < 0)
        fail(QStringLiteral("a conta \"%1\" não existe no plano de contas (I050).")
                 .arg(EcdValues::text(record.field(1))));
    if (!chart.accounts()[std::size_t(account)].analytic)
        fail(QStringLiteral("a conta \"%1\" é sintética; saldos periódicos são de contas analíticas.")
                 .arg(EcdValues::text(record.field(1))));
    // The two arrays run in parallel: names[i] is what the message calls the field at
    // positions[i]. Fields 4 and 8, skipped here, hold the D/C indicators of the opening and
    // closing balances.
    const char *const names[] = { "VL_SLD_INI", "VL_DEB", "VL_CRED", "VL_SLD_FIN" };
    const int positions[] = { 3, 5, 6, 7 };
    std::int64_t values[4];
    for (int i = 0; i < 4; ++i) {
        const auto cents = EcdValues::cents(record.field(positions[i]));
        if (!cents)
            fail(QStringLiteral("valor %1 fora do formato (dígitos e até duas casas após a vírgula): \"%2\".")
                     .arg(QLatin1String(names[i]), EcdValues::text(record.field(positions[i]))));
        values[i] = *cents;
    }
    for (const int position : { 4, 8 }) {
        const QByteArrayView indicator = record.field(position);
        if (indicator != "D" && indicator != "C")
            fail(QStringLiteral("indicador %1 deve ser D ou C, não \"%2\".")
                     .arg(position == 4 ? QStringLiteral("IND_DC_INI") : QStringLiteral("IND_DC_FIN"),
                         EcdValues::text(indicator)));
    }
    const std::int64_t opening = signedAmount(values[0], record.field(4));
    const std::int64_t closing = signedAmount(values[3], record.field(8));
    // In signed cents, an opening of 100,00 D with debits of 50,00 and credits of 200,00 gives
    // 10000 + 5000 - 20000 = -5000, so the record must close at 50,00 C.
    if (opening + values[1] - values[2] != closing)
        fail(QStringLiteral("saldo final %1 difere de saldo inicial %2 + débitos %3 - créditos %4 = %5.")
                 .arg(signedText(closing), signedText(opening), EcdValues::formatCents(values[1]),
                     EcdValues::formatCents(values[2]), signedText(opening + values[1] - values[2])));
    // A balance belongs to the period added last, hence the index size - 1.
    const std::uint64_t combined = key(account, int(m_periods.size()) - 1);
    Figures &figures = m_figures[combined];
    // This has to run before the sums below, so that a repeated record is refused without being
    // added. The line number goes through a second arg() call because the call with several
    // arguments takes only strings.
    if (const qint64 earlier = earlierBalance(figures, combined, record.field(2), record.line()))
        fail(QStringLiteral("saldo repetido: a conta \"%1\"%2 já tem um I155 neste período (%3 a %4), "
                            "na linha %5; cada conta e centro de custos tem um só saldo por período.")
                 .arg(EcdValues::text(record.field(1)),
                     record.field(2).isEmpty()
                         ? QString()
                         : QStringLiteral(", centro de custos \"%1\",").arg(EcdValues::text(record.field(2))),
                     EcdValues::formatDate(m_periods.back().from), EcdValues::formatDate(m_periods.back().to))
                 .arg(earlier));
    // Cost centres add up per account; each figure is at most the largest amount, but thousands of
    // them could still overflow the sum.
    bool overflow = false;
    overflow |= __builtin_add_overflow(figures.opening, opening, &figures.opening);
    overflow |= __builtin_add_overflow(figures.debit, values[1], &figures.debit);
    overflow |= __builtin_add_overflow(figures.credit, values[2], &figures.credit);
    overflow |= __builtin_add_overflow(figures.closing, closing, &figures.closing);
    if (overflow)
        fail(QStringLiteral("os saldos da conta \"%1\" neste período somam mais do que o sistema comporta.")
                 .arg(EcdValues::text(record.field(1))));
}

qint64 EcdBalances::earlierBalance(Figures &figures, std::uint64_t key, QByteArrayView centre, qint64 line)
{
    if (figures.line == 0) {
        figures.line = line;
        figures.centre = centre.toByteArray();
        return 0;
    }
    if (figures.centre == centre)
        return figures.line;
    // try_emplace leaves an existing entry untouched, so place still holds the line of the earlier
    // record.
    const auto [place, added] = m_moreCentres.try_emplace({ key, centre.toByteArray() }, line);
    return added ? 0 : place->second;
}

int EcdBalances::periodOf(QDate date) const
{
    // Finds the first period starting after the date; the one before it is the only one that can
    // hold the date. With only January and March present, 15 February leads to January, which has
    // already ended, so the result is -1.
    const auto after = std::upper_bound(m_periods.begin(), m_periods.end(), date,
        [](QDate day, const Period &period) { return day < period.from; });
    if (after == m_periods.begin())
        return -1;
    const auto period = std::prev(after);
    return date <= period->to ? int(period - m_periods.begin()) : -1;
}

// The period must be a real index, not the -1 periodOf may return, because check uses it to index
// m_periods. A first posting creates figures whose line stays 0 until an I155 arrives, which is
// how check recognises an account without a balance.
void EcdBalances::addPosting(int account, int period, bool debit, std::int64_t cents)
{
    Figures &figures = m_figures[key(account, period)];
    std::int64_t &total = debit ? figures.postedDebit : figures.postedCredit;
    // There is no record here to name in an error, so an overflow is only flagged and check raises
    // it later.
    if (__builtin_add_overflow(total, cents, &total))
        figures.postedOverflow = true;
}

void EcdBalances::check(const EcdChart &chart) const
{
    std::map<int, std::int64_t> previousClosing;
    for (const auto &[combined, figures] : m_figures) {
        // Undoes key(): the low 32 bits are the account and the high 32 bits the period.
        const int account = int(combined & 0xffffffffU);
        const int period = int(combined >> 32);
        const Period &span = m_periods[std::size_t(period)];
        // The texts of the messages, made only when one is raised.
        const auto code = [&] { return EcdValues::text(chart.accounts()[std::size_t(account)].code); };
        const auto dates = [&] {
            return EcdValues::formatDate(span.from) + QStringLiteral(" a ") + EcdValues::formatDate(span.to);
        };
        // Such figures were created by postings alone. The error names the I150 line, as there is
        // no I155 line to point to, and ruling this case out first lets the later checks use
        // figures.line.
        if (figures.line == 0)
            throw LedgerFileError(span.line, "I150",
                QStringLiteral("a conta \"%1\" tem lançamentos no período %2 (débitos %3, créditos %4), "
                               "mas nenhum saldo I155.")
                    .arg(code(), dates(), EcdValues::formatCents(figures.postedDebit),
                        EcdValues::formatCents(figures.postedCredit)));
        if (figures.postedOverflow)
            throw LedgerFileError(figures.line ? figures.line : span.line, figures.line ? "I155" : "I150",
                QStringLiteral(
                    "conta \"%1\", período %2: os lançamentos somam mais do que o sistema comporta.")
                    .arg(code(), dates()));
        if (figures.postedDebit != figures.debit || figures.postedCredit != figures.credit)
            throw LedgerFileError(figures.line, "I155",
                QStringLiteral("conta \"%1\", período %2: os lançamentos somam débitos %3 e créditos %4, "
                               "o saldo informa débitos %5 e créditos %6.")
                    .arg(code(), dates(), EcdValues::formatCents(figures.postedDebit),
                        EcdValues::formatCents(figures.postedCredit), EcdValues::formatCents(figures.debit),
                        EcdValues::formatCents(figures.credit)));
        // A period without an I155 for the account had no movement: its balance carries over.
        const auto previous = previousClosing.find(account);
        // An account closing January at 50,00 D with no figures for February must open March at
        // 50,00 D. One first seen after the first period must open at zero.
        const std::int64_t expected = previous == previousClosing.end() ? 0 : previous->second;
        // Nothing precedes the first period, so its opening balances are accepted as given;
        // openings() hands them out.
        const bool firstPeriod = period == 0;
        if (!firstPeriod && figures.opening != expected)
            throw LedgerFileError(figures.line, "I155",
                QStringLiteral("conta \"%1\", período %2: saldo inicial %3 difere do saldo final do "
                               "período anterior, %4.")
                    .arg(code(), dates(), signedText(figures.opening), signedText(expected)));
        previousClosing[account] = figures.closing;
    }
}

// Period 0 occupies the lowest keys. Figures made only by postings are left out, while an I155
// that opens at zero is included.
std::map<int, std::int64_t> EcdBalances::openings() const
{
    std::map<int, std::int64_t> result;
    for (const auto &[combined, figures] : m_figures)
        if ((combined >> 32) == 0 && figures.line != 0)
            result[int(combined & 0xffffffffU)] = figures.opening;
    return result;
}

} // namespace mc
