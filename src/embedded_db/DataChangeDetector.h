#pragma once

#include <cstdint>

struct sqlite3;

namespace mc {

// Tells cheaply, on every call of a registered function, whether the main database may have
// changed since the last look: a caller keeps the generation its cache was built at and rebuilds
// when generation() returns another value.
//
// The main file's data version changes with every committed change, from this connection or any
// other. Changes of this connection inside an open transaction are not committed yet, so while a
// transaction is open any new change of this connection (sqlite3_total_changes64, which also
// counts TEMP tables) counts as a possible change of the main database too.
class DataChangeDetector
{
public:
    explicit DataChangeDetector(sqlite3 *db) : m_db(db) {}

    std::uint64_t generation();

private:
    sqlite3 *m_db;
    std::int64_t m_totalChanges = -1;
    unsigned m_dataVersion = 0;
    std::uint64_t m_generation = 0;
};

} // namespace mc
