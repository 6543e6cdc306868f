#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace mc {

// The daily totals of SALDO_CONTA held in memory for the balance function: per account and branch,
// the days in ascending order with the running sum of (debit - credit) in integer cents, so the
// balance before a day is one hash look-up and one binary search.
class BalanceIndex
{
public:
    // Reads the whole of SALDO_CONTA; a null ID_FILIAL counts as the head office (0).
    void load(sqlite3 *db);

    // Sum of (TOTAL_DEBITO - TOTAL_CREDITO) in cents over the days strictly before day (yyyymmdd)
    // of one account and branch; 0 when the pair has no totals.
    std::int64_t balanceBefore(std::int64_t account, std::int64_t branch, int day) const;

private:
    struct Key
    {
        std::int64_t account;
        std::int64_t branch;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key &key) const
        {
            return std::hash<std::int64_t>()(key.account * 1000003 + key.branch);
        }
    };
    struct Range
    {
        std::uint32_t begin;
        std::uint32_t end;
    };

    std::unordered_map<Key, Range, KeyHash> m_ranges;
    std::vector<int> m_days;
    std::vector<std::int64_t> m_runningCents;
};

} // namespace mc
