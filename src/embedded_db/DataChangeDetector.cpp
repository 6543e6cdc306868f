/*
 * Combines SQLite's data version, its change counter and the transaction state into one number
 * that rises when cached data may be stale.
 */
#include "DataChangeDetector.h"

#include "SqliteStatement.h"

#include <sqlite3.h>

namespace mc {

std::uint64_t DataChangeDetector::generation()
{
    if (sqlite3_txn_state(m_db, "main") == SQLITE_TXN_NONE) {
        SqliteStatement refresh(m_db, "SELECT 1 FROM main.sqlite_schema LIMIT 1");
        refresh.step();
    }
    const std::int64_t totalChanges = sqlite3_total_changes64(m_db);
    const bool inTransaction = !sqlite3_get_autocommit(m_db);
    unsigned dataVersion = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion) != SQLITE_OK) {
        // Without a data version (an unusual file system), every look counts as a change.
        return ++m_generation;
    }
    // If the counter goes from 10 to 11 inside a transaction, this look raises the generation;
    // another look at 11 does not, and the commit raises it once more.
    const bool ownUncommittedChange = inTransaction && totalChanges != m_totalChanges;
    const bool transactionEnded = m_inTransaction && !inTransaction;
    if (dataVersion != m_dataVersion || ownUncommittedChange || transactionEnded || m_totalChanges < 0)
        ++m_generation;
    m_dataVersion = dataVersion;
    m_totalChanges = totalChanges;
    m_inTransaction = inTransaction;
    return m_generation;
}

} // namespace mc
