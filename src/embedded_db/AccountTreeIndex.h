#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

struct sqlite3;

namespace mc {

// Which accounts of the chart have sub-accounts: an account has one when another account of the
// same company has a classification that starts with its own classification followed by ".".
class AccountTreeIndex {
public:
    // Reads the whole of CONTA_CONTABIL.
    void load(sqlite3 *db);

    // nullopt for an account code that is not in the chart.
    std::optional<bool> hasChildren(std::int64_t account) const;

private:
    std::unordered_map<std::int64_t, bool> m_hasChildren;
};

} // namespace mc
