#include "DataChangeDetector.h"

#include <sqlite3.h>

namespace mc {

std::uint64_t DataChangeDetector::generation()
{
    const std::int64_t totalChanges = sqlite3_total_changes64(m_db);
    unsigned dataVersion = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion) != SQLITE_OK) {
        // Without a data version (an unusual file system), every look counts as a change.
        ++m_generation;
        return m_generation;
    }
    const bool ownUncommittedChange = totalChanges != m_totalChanges && !sqlite3_get_autocommit(m_db);
    if (dataVersion != m_dataVersion || ownUncommittedChange || m_totalChanges < 0)
        ++m_generation;
    m_dataVersion = dataVersion;
    m_totalChanges = totalChanges;
    return m_generation;
}

} // namespace mc
