#pragma once

#include "AccountTreeIndex.h"
#include "BalanceIndex.h"
#include "ChartRollup.h"
#include "DataChangeDetector.h"

#include <cstdint>
#include <optional>

struct sqlite3;

namespace mc {

// What the registered functions keep for one connection: the session's current company and the
// in-memory indexes over shared tables, rebuilt lazily when the data changed since they were built.
class ConnectionState {
public:
    explicit ConnectionState(sqlite3 *db)
        : m_db(db)
        , m_changes(db)
    {
    }

    sqlite3 *db() const { return m_db; }

    const BalanceIndex &balances();
    const AccountTreeIndex &accountTree();

    // The roll-up made by ROLLUP_CHART waits here, under a number, for ROLLED_UP of the same
    // statement to take it. Storing one drops one never taken (its statement stopped between).
    std::int64_t storeRollup(ChartRollup::Result rolled);
    std::optional<ChartRollup::Result> takeRollup(std::int64_t number);

    // The month sums by account made by SUM_BY_ACCOUNT_MONTH wait here, under a number, for
    // ROLLUP_CHART of the same statement to read them, one account of the chart at a time, and to
    // drop them when it is done. Storing some drops those never dropped.
    std::int64_t storeMonthSums(ChartRollup::MonthSumsByAccount sums);
    const ChartRollup::MonthSumsByAccount *monthSums(std::int64_t number) const;
    void dropMonthSums(std::int64_t number);

    std::optional<std::int64_t> currentCompany() const { return m_currentCompany; }
    void setCurrentCompany(std::optional<std::int64_t> company) { m_currentCompany = company; }

private:
    sqlite3 *m_db;
    DataChangeDetector m_changes;
    BalanceIndex m_balances;
    std::optional<std::uint64_t> m_balancesGeneration;
    AccountTreeIndex m_accountTree;
    std::optional<std::uint64_t> m_accountTreeGeneration;
    std::optional<std::int64_t> m_currentCompany;
    std::optional<ChartRollup::Result> m_rollup;
    std::int64_t m_rollupNumber = 0;
    std::optional<ChartRollup::MonthSumsByAccount> m_monthSums;
    std::int64_t m_monthSumsNumber = 0;
};

} // namespace mc
