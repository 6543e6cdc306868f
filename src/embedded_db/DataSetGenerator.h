#pragma once

#include "DataSetOptions.h"

#include <QString>
#include <cstdint>
#include <random>
#include <vector>

struct sqlite3;

namespace mc {

class LedgerWriter;

// Writes a complete embedded database for tests, benchmarks and trials: company 1 with its
// branches (identifiers 1..n, all active defaults) and its permission, a five-level chart of the
// requested size where only the last level receives postings, balanced entries with exactly the
// requested number of lines over the head office and the branches, and SALDO_CONTA matching them.
// Loads in one transaction without journal, then creates the indexes.
class DataSetGenerator {
public:
    // Throws Error with the message of checkOptions() for options out of range.
    explicit DataSetGenerator(DataSetOptions options);

    // A Portuguese message naming the first option out of range; empty when all are usable.
    static QString checkOptions(const DataSetOptions &options);

    // Writes the database under a temporary name in the target's folder and renames it over
    // path only when complete; on failure path is left as it was. Throws Error or DatabaseError.
    void write(const QString &path);

private:
    void writeInto(sqlite3 *db);
    void writeCompany(sqlite3 *db);
    void writeChart(sqlite3 *db);
    void writeEntries(LedgerWriter &ledger);

    DataSetOptions m_options;
    std::mt19937_64 m_random;
    std::vector<std::int64_t> m_postingAccounts;
};

} // namespace mc
