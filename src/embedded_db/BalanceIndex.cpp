#include "BalanceIndex.h"

#include "DateValue.h"
#include "DatabaseError.h"
#include "SqliteStatement.h"

#include <algorithm>
#include <cmath>

namespace mc {

namespace {

struct DailyTotal
{
    std::int64_t account;
    std::int64_t branch;
    int day;
    std::int64_t cents;
};

constexpr const char *selectTotals = "SELECT CODIGO_CONTA_CONTABIL, IFNULL(ID_FILIAL, 0), DATA, "
                                     "TOTAL_DEBITO, TOTAL_CREDITO FROM SALDO_CONTA";

std::int64_t toCents(double amount)
{
    return std::llround(amount * 100.0);
}

} // namespace

void BalanceIndex::load(sqlite3 *db)
{
    std::vector<DailyTotal> totals;
    SqliteStatement select(db, selectTotals);
    while (select.step()) {
        const char *text = select.rawTextAt(2);
        const int day = text ? DateValue::dayKey(QByteArrayView(text)) : -1;
        if (day < 0)
            throw DatabaseError(QStringLiteral("SALDO_CONTA contém uma data inválida: '%1' (conta %2)")
                                        .arg(select.textAt(2))
                                        .arg(select.intAt(0)),
                                QString::fromUtf8(selectTotals));
        totals.push_back({ select.intAt(0), select.intAt(1), day,
                           toCents(select.doubleAt(3)) - toCents(select.doubleAt(4)) });
    }
    std::sort(totals.begin(), totals.end(), [](const DailyTotal &a, const DailyTotal &b) {
        return std::tie(a.account, a.branch, a.day) < std::tie(b.account, b.branch, b.day);
    });

    m_days.clear();
    m_runningCents.clear();
    m_days.reserve(totals.size());
    m_runningCents.reserve(totals.size());
    std::vector<Slot> series;
    for (std::size_t i = 0; i < totals.size();) {
        Slot slot { totals[i].account, totals[i].branch, std::uint32_t(m_days.size()), 0 };
        std::int64_t running = 0;
        for (; i < totals.size() && totals[i].account == slot.account && totals[i].branch == slot.branch; ++i) {
            running += totals[i].cents;
            if (m_days.size() > slot.begin && m_days.back() == totals[i].day)
                m_runningCents.back() = running;
            else {
                m_days.push_back(totals[i].day);
                m_runningCents.push_back(running);
            }
        }
        slot.end = std::uint32_t(m_days.size());
        series.push_back(slot);
    }

    std::size_t capacity = 16;
    while (capacity < series.size() * 2)
        capacity *= 2;
    m_slots.assign(capacity, Slot {});
    m_mask = capacity - 1;
    for (const Slot &slot : series) {
        std::size_t at = slotOf(slot.account, slot.branch);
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
        if (slot.end == 0)
            return 0;
        if (slot.account != account || slot.branch != branch)
            continue;
        const auto first = m_days.begin() + slot.begin;
        const auto after = std::lower_bound(first, m_days.begin() + slot.end, day);
        if (after == first)
            return 0;
        return m_runningCents[std::size_t(after - m_days.begin()) - 1];
    }
}

} // namespace mc
