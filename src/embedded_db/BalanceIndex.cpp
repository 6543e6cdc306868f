/*
 * Answers the balance of an account and branch before a day from arrays kept in memory. load reads
 * SALDO_CONTA, sorts the rows, turns each account and branch pair into a run of days with running
 * sums, and places the pairs in a hash table; balanceBefore probes that table the same way and
 * searches the run by day. An amount that cannot be summed becomes a stored message, raised only
 * by look-ups for later days, while an invalid date stops the load. Until load has run, look-ups
 * give 0.
 */
#include "BalanceIndex.h"

#include "DatabaseError.h"
#include "DateValue.h"
#include "ExactAmount.h"
#include "FunctionError.h"
#include "SqliteStatement.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace mc {

namespace {

// One row as read, before sorting. Several rows may share account, branch and day, since a null
// branch is read as 0.
struct DailyTotal {
    std::int64_t account;
    std::int64_t branch;
    int day;
    std::int64_t units;
    // Index of the reason why the row cannot be summed exactly, or -1 when it can.
    std::int32_t fault;
};

constexpr const char *selectTotals = "SELECT CODIGO_CONTA_CONTABIL, IFNULL(ID_FILIAL, 0), DATA, "
                                     "TOTAL_DEBITO, TOTAL_CREDITO FROM SALDO_CONTA";

// Splits a yyyymmdd number: 20240605 gives 20240605 / 10000 = 2024, / 100 % 100 = 6 and % 100 = 5,
// shown as 05/06/2024.
QString dayText(int day)
{
    return QDate(day / 10000, day / 100 % 100, day % 100).toString(QStringLiteral("dd/MM/yyyy"));
}

// Reads the account and branch from the row select stands on, so it must be called before the next
// step.
QString rowKey(const SqliteStatement &select, int day)
{
    return QStringLiteral("conta %1, filial %2, data %3")
        .arg(select.intAt(0))
        .arg(select.intAt(1))
        .arg(dayText(day));
}

// A column of the current row in ten-thousandths; nullopt with *fault set when it holds no
// number or one beyond the exact range. Null reads as 0, as the columns' default.
std::optional<std::int64_t> unitsAt(
    const SqliteStatement &select, int day, int column, const char *name, QString *fault)
{
    switch (select.typeAt(column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER: {
        std::int64_t units = 0;
        // The product is checked for overflow before the range, because a wrapped result could
        // fall inside the range by chance. An amount of 12 gives 120000.
        if (!__builtin_mul_overflow(select.intAt(column), ExactAmount::unitsPerCurrency, &units)
            && ExactAmount::inRange(units))
            return units;
        break;
    }
    case SQLITE_FLOAT:
        if (const auto units = ExactAmount::unitsOf(select.doubleAt(column)))
            return units;
        break;
    // The choice goes by the type of the value, so a blob or a text ends here, even a text that
    // looks like a number.
    default:
        *fault = QStringLiteral("SALDO_CONTA.%1 não é um número na linha de %2: '%3'.")
                     .arg(QLatin1String(name), rowKey(select, day), select.textAt(column));
        return std::nullopt;
    }
    *fault
        = QStringLiteral("SALDO_CONTA.%1 fora da faixa exata de ±%2 na linha de %3: %4.")
              .arg(QLatin1String(name), ExactAmount::limitText(), rowKey(select, day), select.textAt(column));
    return std::nullopt;
}

} // namespace

void BalanceIndex::load(sqlite3 *db)
{
    std::vector<DailyTotal> totals;
    QStringList rowFaults;
    SqliteStatement select(db, selectTotals);
    while (select.step()) {
        const char *text = select.rawTextAt(2);
        // A null date has no text to parse and takes the same error as an unreadable one.
        const int day = text ? DateValue::dayKey(QByteArrayView(text)) : -1;
        if (day < 0)
            throw DatabaseError(QStringLiteral("SALDO_CONTA contém uma data inválida: '%1' (conta %2)")
                                    .arg(select.textAt(2))
                                    .arg(select.intAt(0)),
                QString::fromUtf8(selectTotals));
        DailyTotal total { select.intAt(0), select.intAt(1), day, 0, -1 };
        QString fault;
        const auto debit = unitsAt(select, day, 3, "TOTAL_DEBITO", &fault);
        // The credit is read only after a good debit, so fault keeps the message of the first bad
        // column.
        const auto credit = debit ? unitsAt(select, day, 4, "TOTAL_CREDITO", &fault) : std::nullopt;
        if (debit && credit)
            total.units = *debit - *credit;
        else {
            total.fault = std::int32_t(rowFaults.size());
            rowFaults << fault;
        }
        totals.push_back(total);
    }
    // Brings the rows of a pair together with their days ascending, which both the grouping below
    // and the binary search in balanceBefore depend on.
    std::sort(totals.begin(), totals.end(), [](const DailyTotal &a, const DailyTotal &b) {
        return std::tie(a.account, a.branch, a.day) < std::tie(b.account, b.branch, b.day);
    });

    // The members change only after all rows are read, so an invalid date leaves the previous
    // index as it was.
    m_days.clear();
    m_runningUnits.clear();
    m_faults.clear();
    m_days.reserve(totals.size());
    m_runningUnits.reserve(totals.size());
    std::vector<Slot> series;
    for (std::size_t i = 0; i < totals.size();) {
        Slot slot { totals[i].account, totals[i].branch, std::uint32_t(m_days.size()), 0, -1 };
        std::int64_t running = 0;
        for (; i < totals.size() && totals[i].account == slot.account && totals[i].branch == slot.branch;
             ++i) {
            const DailyTotal &total = totals[i];
            // Only the first fault of a pair is kept. Later days are still stored, but
            // balanceBefore raises the fault before it would use their sums.
            if (slot.fault < 0) {
                QString fault = total.fault >= 0 ? rowFaults.at(total.fault) : QString();
                if (fault.isEmpty() && !ExactAmount::add(running, total.units))
                    fault = QStringLiteral("Saldo fora da faixa exata de ±%1 na conta %2, filial %3, em %4.")
                                .arg(ExactAmount::limitText())
                                .arg(total.account)
                                .arg(total.branch)
                                .arg(dayText(total.day));
                if (!fault.isEmpty()) {
                    slot.fault = std::int32_t(m_faults.size());
                    m_faults.push_back({ total.day, fault });
                }
            }
            // Rows of one day merge into one entry holding the latest sum. The size test keeps the
            // first day of a pair from merging with an equal last day of the pair before it.
            if (m_days.size() > slot.begin && m_days.back() == total.day)
                m_runningUnits.back() = running;
            else {
                m_days.push_back(total.day);
                m_runningUnits.push_back(running);
            }
        }
        slot.end = std::uint32_t(m_days.size());
        series.push_back(slot);
    }

    // A power of two lets m_mask wrap the probe, and at least half the slots stay empty so that
    // each probe ends. Ten pairs need 20, so the capacity becomes 32.
    std::size_t capacity = 16;
    while (capacity < series.size() * 2)
        capacity *= 2;
    m_slots.assign(capacity, Slot {});
    m_mask = capacity - 1;
    for (const Slot &slot : series) {
        std::size_t at = slotOf(slot.account, slot.branch);
        // A stored pair has at least one day, so its end is above 0 and marks the slot as taken.
        while (m_slots[at].end != 0)
            at = (at + 1) & m_mask;
        m_slots[at] = slot;
    }
}

std::int64_t BalanceIndex::balanceBefore(std::int64_t account, std::int64_t branch, int day) const
{
    if (m_slots.empty())
        return 0;
    for (std::size_t at = slotOf(account, branch);; at = (at + 1) & m_mask) {
        const Slot &slot = m_slots[at];
        // load would have put the pair here at the latest, so an empty slot means it has no
        // totals.
        if (slot.end == 0)
            return 0;
        if (slot.account != account || slot.branch != branch)
            continue;
        // A fault on the asked day itself does not count, as that day is not part of the balance.
        if (slot.fault >= 0 && m_faults[std::size_t(slot.fault)].day < day)
            throw FunctionError(m_faults[std::size_t(slot.fault)].message);
        const auto first = m_days.begin() + slot.begin;
        // With days 20240601 and 20240605 and day 20240605, this finds the second entry, and the
        // sum stored one place before it, that of 20240601, is the answer.
        const auto after = std::lower_bound(first, m_days.begin() + slot.end, day);
        // No earlier day exists; stepping back from here would leave the run of this pair.
        if (after == first)
            return 0;
        return m_runningUnits[std::size_t(after - m_days.begin()) - 1];
    }
}

} // namespace mc
