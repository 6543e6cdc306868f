/*
 * Keeps the two indexes fresh and holds one pending roll-up and one pending set of month sums.
 * Each store raises a counter, so a number from an earlier store no longer matches and finds
 * nothing.
 */
#include "ConnectionState.h"

#include <utility>

namespace mc {

const BalanceIndex &ConnectionState::balances()
{
    const std::uint64_t generation = m_changes.generation();
    if (m_balancesGeneration != generation) {
        // Cleared before loading, so that if the load throws, the next call rebuilds instead of
        // trusting a half-filled index.
        m_balancesGeneration.reset();
        m_balances.load(m_db);
        m_balancesGeneration = generation;
    }
    return m_balances;
}

const AccountTreeIndex &ConnectionState::accountTree()
{
    const std::uint64_t generation = m_changes.generation();
    if (m_accountTreeGeneration != generation) {
        m_accountTreeGeneration.reset();
        m_accountTree.load(m_db);
        m_accountTreeGeneration = generation;
    }
    return m_accountTree;
}

std::int64_t ConnectionState::storeRollup(ChartRollup::Result rolled)
{
    m_rollup = std::move(rolled);
    return ++m_rollupNumber;
}

std::optional<ChartRollup::Result> ConnectionState::takeRollup(std::int64_t number)
{
    if (number != m_rollupNumber || !m_rollup)
        return std::nullopt;
    // Empties the slot, so a second take of the same number gets nothing.
    return std::exchange(m_rollup, std::nullopt);
}

std::int64_t ConnectionState::storeMonthSums(ChartRollup::MonthSumsByAccount sums)
{
    m_monthSums = std::move(sums);
    return ++m_monthSumsNumber;
}

// The pointer is valid until the next store or drop.
const ChartRollup::MonthSumsByAccount *ConnectionState::monthSums(std::int64_t number) const
{
    return number == m_monthSumsNumber && m_monthSums ? &*m_monthSums : nullptr;
}

void ConnectionState::dropMonthSums(std::int64_t number)
{
    if (number == m_monthSumsNumber)
        m_monthSums.reset();
}

} // namespace mc
