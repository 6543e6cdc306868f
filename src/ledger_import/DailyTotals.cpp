/*
 * Sums debits and credits per account, branch and day. New lines collect in a pending buffer;
 * folding sorts it, merges it with the ordered totals and collapses equal keys into one row.
 * Folding runs when the buffer fills and whenever the totals are read, so a reader sees each line
 * added before its call.
 */
#include "DailyTotals.h"

#include <algorithm>
#include <tuple>

namespace mc {

namespace {

// Lines kept before folding: a few megabytes.
constexpr std::size_t pendingLimit = 1 << 18;

bool before(const DailyTotals::Row &a, const DailyTotals::Row &b)
{
    return std::tie(a.account, a.branch, a.day) < std::tie(b.account, b.branch, b.day);
}

bool sameDay(const DailyTotals::Row &a, const DailyTotals::Row &b)
{
    return a.account == b.account && a.branch == b.branch && a.day == b.day;
}

} // namespace

void DailyTotals::add(std::int64_t account, std::int64_t branch, QDate day, bool debit, std::int64_t cents)
{
    m_pending.push_back({ account, branch, day.toJulianDay(), debit ? cents : 0, debit ? 0 : cents });
    if (m_pending.size() >= pendingLimit)
        fold();
}

const std::vector<DailyTotals::Row> &DailyTotals::rows()
{
    fold();
    return m_rows;
}

void DailyTotals::fold()
{
    if (m_pending.empty())
        return;
    std::sort(m_pending.begin(), m_pending.end(), before);
    std::vector<Row> merged;
    merged.reserve(m_rows.size() + m_pending.size());
    std::merge(
        m_rows.begin(), m_rows.end(), m_pending.begin(), m_pending.end(), std::back_inserter(merged), before);
    m_pending.clear();
    // The merge left equal keys adjacent, so one pass compacts in place; kept never passes i. Two
    // rows of 500 debit for one day become one of 1000.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (kept > 0 && sameDay(merged[kept - 1], merged[i])) {
            merged[kept - 1].debit += merged[i].debit;
            merged[kept - 1].credit += merged[i].credit;
        } else {
            merged[kept++] = merged[i];
        }
    }
    merged.resize(kept);
    m_rows.swap(merged);
}

} // namespace mc
