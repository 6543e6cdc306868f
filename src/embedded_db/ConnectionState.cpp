#include "ConnectionState.h"

namespace mc {

const BalanceIndex &ConnectionState::balances()
{
    const std::uint64_t generation = m_changes.generation();
    if (m_balancesGeneration != generation) {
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
    m_rollups.clear();
    m_rollups.emplace(++m_lastRollup, std::move(rolled));
    return m_lastRollup;
}

std::optional<ChartRollup::Result> ConnectionState::takeRollup(std::int64_t number)
{
    const auto found = m_rollups.find(number);
    if (found == m_rollups.end())
        return std::nullopt;
    ChartRollup::Result rolled = std::move(found->second);
    m_rollups.erase(found);
    return rolled;
}

} // namespace mc
