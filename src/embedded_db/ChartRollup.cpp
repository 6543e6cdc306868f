/*
 * Adds up account figures along a chart of accounts by comparing classification texts. Callers add
 * the accounts in any order, then rollUp sorts them so that each classification is followed
 * directly by those that begin with it, sums that stretch for each classification with a target,
 * and writes one row per target. A sum beyond the exact range ends the roll-up with a
 * FunctionError.
 */
#include "ChartRollup.h"

#include "AmountFunctions.h"
#include "DateValue.h"
#include "ExactAmount.h"
#include "FunctionError.h"

#include <algorithm>

namespace mc {

namespace {

// A base of 2024-01-15 with k = 2 gives 2023-11-15; a base that cannot be parsed is returned
// unchanged for the message.
QString monthDate(const QString &baseDate, std::size_t k)
{
    const auto base = DateValue::parse(QByteArrayView(baseDate.toUtf8()));
    return base ? base->addMonths(-int(k)).toText() : baseDate;
}

} // namespace

void ChartRollup::add(std::string_view classification, std::int64_t code, const Figures *sums, bool target)
{
    // The offset is taken before the text is appended, so it marks where the text will start.
    // Offsets stay valid when the string grows and moves, which views would not.
    Account account { std::uint32_t(m_classifications.size()), std::uint32_t(classification.size()), code, -1,
        target };
    m_classifications.append(classification);
    if (sums) {
        account.sums = std::int32_t(m_sums.size());
        m_sums.push_back(*sums);
    }
    m_accounts.push_back(account);
}

std::string_view ChartRollup::classification(const Account &account) const
{
    return std::string_view(m_classifications)
        .substr(account.classificationOffset, account.classificationSize);
}

ChartRollup::Result ChartRollup::rollUp(Scope scope, const QString &baseDate, Total total)
{
    // In byte order '.' comes before '0', giving "1.1", "1.1.05", "1.10", "1.2". The code settles
    // ties, so the rows have a fixed order.
    std::sort(m_accounts.begin(), m_accounts.end(), [this](const Account &a, const Account &b) {
        const int order = classification(a).compare(classification(b));
        return order != 0 ? order < 0 : a.code < b.code;
    });
    Result result;
    result.rows.reserve(std::size_t(
        std::count_if(m_accounts.begin(), m_accounts.end(), [](const Account &a) { return a.target; })));
    for (std::size_t first = 0; first < m_accounts.size();) {
        // One classification at a time: its accounts share their sums.
        const std::string_view own = classification(m_accounts[first]);
        std::size_t end = first + 1;
        while (end < m_accounts.size() && classification(m_accounts[end]) == own)
            ++end;
        const auto targets = std::find_if(m_accounts.begin() + std::ptrdiff_t(first),
            m_accounts.begin() + std::ptrdiff_t(end), [](const Account &a) { return a.target; });
        // A classification without a target gets no row of its own, but its sums still reach the
        // targets whose classification it begins with.
        if (targets != m_accounts.begin() + std::ptrdiff_t(end)) {
            // The accounts whose classification begins with this one follow it in order.
            std::size_t last = end;
            if (scope == Scope::BeginsWith) {
                while (last < m_accounts.size() && classification(m_accounts[last]).starts_with(own))
                    ++last;
            }
            Figures sums {};
            bool any = false;
            for (std::size_t i = first; i < last; ++i) {
                if (m_accounts[i].sums < 0)
                    continue;
                any = true;
                const Figures &figures = m_sums[std::size_t(m_accounts[i].sums)];
                for (std::size_t k = 0; k < ChartRollup::figures; ++k) {
                    // Sums are taken from the accounts as added, never from rows already rolled
                    // up, so nothing is counted twice. The message names the first target of the
                    // classification.
                    if (!ExactAmount::add(sums[k], figures[k]))
                        throw FunctionError(
                            AmountFunctions::beyondRangeMessage(QString::number(targets->code),
                                k < ChartRollup::months ? monthDate(baseDate, k) : baseDate));
                }
            }
            // Tells sums that cancel out to 0, which are still listed, from having no sums at all,
            // which gives no row.
            if (any) {
                const auto offset = std::uint32_t(result.classifications.size());
                result.classifications.append(own);
                for (std::size_t i = first; i < end; ++i) {
                    if (!m_accounts[i].target)
                        continue;
                    Rolled &row = result.rows.emplace_back();
                    row.code = m_accounts[i].code;
                    row.classificationOffset = offset;
                    row.classificationSize = std::uint32_t(own.size());
                    row.sums = sums;
                    // The total then stays without a value, which differs from a total of 0.
                    if (total == Total::None)
                        continue;
                    row.total = 0;
                    // Stops at the twelve months; the other four figures are not part of the
                    // total.
                    for (std::size_t k = 0; k < ChartRollup::months; ++k) {
                        if (!ExactAmount::add(*row.total, sums[k]))
                            throw FunctionError(
                                AmountFunctions::beyondRangeMessage(QString::number(row.code), baseDate));
                    }
                }
            }
        }
        // Goes on from end, not from the end of the summed stretch, so that the classifications
        // nested in this one get their own turn.
        first = end;
    }
    m_classifications.clear();
    m_accounts.clear();
    m_sums.clear();
    return result;
}

} // namespace mc
