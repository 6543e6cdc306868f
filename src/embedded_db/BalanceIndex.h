#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct sqlite3;

namespace mc {

// The daily totals of SALDO_CONTA held in memory for the balance function: per account and branch,
// the days in ascending order with the running sum of (debit - credit) in exact ten-thousandths of
// a currency unit (see ExactAmount), so the balance before a day is one hash look-up and one binary
// search, summed before it is rounded.
class BalanceIndex {
public:
    // Reads the whole of SALDO_CONTA; a null ID_FILIAL counts as the head office (0). A row that
    // cannot be summed exactly (a text amount, an amount or a running balance beyond the exact
    // range) does not stop the load: it spoils the balances of its account and branch after its day.
    void load(sqlite3 *db);

    // Sum of (TOTAL_DEBITO - TOTAL_CREDITO) in ten-thousandths over the days strictly before day
    // (yyyymmdd) of one account and branch; 0 when the pair has no totals. Raises a FunctionError
    // naming the row when a spoiled day lies before day.
    std::int64_t balanceBefore(std::int64_t account, std::int64_t branch, int day) const;

private:
    // One (account, branch) pair and its run of days; an open-addressing table of these keeps a
    // look-up to one or two cache lines. An empty slot has end == 0. fault indexes m_faults, or is
    // -1 when every day of the pair sums exactly.
    struct Slot {
        std::int64_t account = 0;
        std::int64_t branch = 0;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        std::int32_t fault = -1;
    };
    struct Fault {
        int day;
        QString message;
    };

    std::size_t slotOf(std::int64_t account, std::int64_t branch) const
    {
        const auto mixed
            = std::uint64_t(account) * 0x9E3779B97F4A7C15ULL ^ std::uint64_t(branch) * 0xC2B2AE3D27D4EB4FULL;
        return std::size_t(mixed >> 32) & m_mask;
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::vector<int> m_days;
    std::vector<std::int64_t> m_runningUnits;
    std::vector<Fault> m_faults;
};

} // namespace mc
