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

} // namespace mc
