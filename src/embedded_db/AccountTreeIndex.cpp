/*
 * Reads the chart once and then answers from memory whether an account has sub-accounts. Loading
 * sorts the classifications of each company and finds children by binary search, so a later
 * question costs one hash lookup. Answers reflect the chart as last loaded.
 */
#include "AccountTreeIndex.h"

#include "SqliteStatement.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace mc {

void AccountTreeIndex::load(sqlite3 *db)
{
    struct Account {
        std::int64_t code;
        std::int64_t company;
        std::string classification;
    };
    std::vector<Account> accounts;
    std::map<std::int64_t, std::vector<std::string>> classificationsByCompany;
    SqliteStatement select(db,
        "SELECT CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, IFNULL(CLASSIFICACAO, '') "
        "FROM CONTA_CONTABIL");
    while (select.step()) {
        Account account { select.intAt(0), select.intAt(1), select.rawTextAt(2) };
        classificationsByCompany[account.company].push_back(account.classification);
        accounts.push_back(std::move(account));
    }
    for (auto &[company, classifications] : classificationsByCompany)
        std::sort(classifications.begin(), classifications.end());

    m_hasChildren.clear();
    for (const Account &account : accounts) {
        const std::vector<std::string> &sorted = classificationsByCompany[account.company];
        // The dot keeps siblings apart: for 1.1 the search is for "1.1.", which matches 1.1.01 but
        // not 1.10. Any child sorts at or right after the prefix, so looking at one entry is
        // enough.
        const std::string childPrefix = account.classification + '.';
        const auto next = std::lower_bound(sorted.begin(), sorted.end(), childPrefix);
        m_hasChildren[account.code] = next != sorted.end() && next->starts_with(childPrefix);
    }
}

std::optional<bool> AccountTreeIndex::hasChildren(std::int64_t account) const
{
    const auto found = m_hasChildren.find(account);
    if (found == m_hasChildren.end())
        return std::nullopt;
    return found->second;
}

} // namespace mc
