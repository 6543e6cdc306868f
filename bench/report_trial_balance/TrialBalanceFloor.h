#pragma once

#include <cstdint>
#include <string>

namespace mc::bench {

// The least any program must do for a trial balance of the embedded database, in process: the
// opening balance of every account from the daily totals before the first day, the period's
// debits and credits from its lines, each summed in integer cents in a hash map, then rolled up
// to every account whose classification begins the counted one, in classification order. Returns
// the accounts with figures; the sums go nowhere, they are only made.
std::int64_t trialBalanceFloor(
    const std::string &database, const std::string &firstDay, const std::string &lastDay);

} // namespace mc::bench
