#pragma once

#include <QStringList>

struct sqlite3;

namespace mc {

// The embedded database's tables. Shared tables live in the main database file; the per-session
// tables (host session rows, keyed value list, posting inconsistencies and their staging rows)
// are TEMP tables, so every connection sees only its own rows.
class EmbeddedSchema {
public:
    // Shared tables and the one-row DUAL, when missing. No secondary indexes.
    static void createTables(sqlite3 *db);
    // Columns that came after the first databases (the company's state, an account's code in
    // the company's own books, an entry's number), added to a database made before them.
    static void addMissingColumns(sqlite3 *db);
    // The importer's record of the books it brought in: per company and book (its period and
    // the day its balances open), the opening balance of every account of the book's chart in
    // signed cents, debit positive. Reports never read it, so a database without it is still
    // this system's; the importer makes it when missing.
    static void createBookOpeningsTable(sqlite3 *db);
    // Secondary indexes the report queries need, when missing. Bulk loaders call this after
    // loading, which is faster than maintaining the indexes row by row.
    static void createIndexes(sqlite3 *db);
    // This connection's TEMP tables, when missing.
    static void createSessionTables(sqlite3 *db);

    // The shared tables and views of this schema that the main database of the connection lacks,
    // in the order they are created; empty for a database of this system. Reads only.
    static QStringList missingObjects(sqlite3 *db);
    // True when the main database holds no table, view, index or trigger at all.
    static bool isEmpty(sqlite3 *db);
};

} // namespace mc
