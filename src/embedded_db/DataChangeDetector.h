#pragma once

#include <cstdint>

struct sqlite3;

namespace mc {

// Tells cheaply, on every call of a registered function, whether the main database may have
// changed since the last look: a caller keeps the generation its cache was built at and rebuilds
// when generation() returns another value.
//
// The main file's data version changes with every committed change, from this connection or any
// other; the connection notices other connections' commits when it starts reading, so a look made
// outside any read transaction (a SELECT without tables) first reads the schema table. Changes of
// this connection inside an open transaction are not committed yet: while a transaction is open,
// any new change of this connection (sqlite3_total_changes64, which also counts TEMP tables)
// counts as a possible change, and so does the end of a transaction, which may have been a
// rollback. A ROLLBACK TO a savepoint inside a transaction that is still open goes unseen.
class DataChangeDetector {
public:
    explicit DataChangeDetector(sqlite3 *db)
        : m_db(db)
    {
    }

    std::uint64_t generation();

private:
    sqlite3 *m_db;
    std::int64_t m_totalChanges = -1;
    unsigned m_dataVersion = 0;
    bool m_inTransaction = false;
    std::uint64_t m_generation = 0;
};

} // namespace mc
