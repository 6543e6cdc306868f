#pragma once

#include "SqliteStatement.h"

#include <QByteArray>
#include <QDate>
#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;

namespace mc {

// One line of an accounting entry: the account, the side, the amount in cents (positive) and the
// branch identifier (0 for the head office, stored as a null ID_FILIAL).
struct LedgerLine {
    std::int64_t account;
    bool debit;
    std::int64_t cents;
    std::int64_t branch;
};

// Writes balanced entries and their lines through prepared statements, and keeps the daily totals
// per account and branch so that SALDO_CONTA can be written to match the lines exactly. The caller
// owns the transaction.
class LedgerWriter {
public:
    explicit LedgerWriter(sqlite3 *db);

    // Writes one entry; its debits must equal its credits. The number is the entry's own number in
    // the company's books, null when empty. Returns the entry's identifier.
    std::int64_t addEntry(QDate date, std::int64_t company, int origin, const QByteArray &history,
        std::span<const LedgerLine> lines, const QByteArray &number = QByteArray());

    // Movement (debits minus credits, in cents) per account and branch of the lines written since
    // the last writeDailyTotals() and dated from..to, both included.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> movementBetween(QDate from, QDate to) const;

    // Adds the daily totals of the lines written since the last call to SALDO_CONTA (head office as
    // branch 0).
    void writeDailyTotals();

private:
    struct DailyPosting {
        std::int64_t account;
        std::int64_t branch;
        int day; // yyyymmdd
        std::int64_t debitCents;
        std::int64_t creditCents;
    };

    const QByteArray &dateText(QDate date);

    sqlite3 *m_db;
    SqliteStatement m_insertEntry;
    SqliteStatement m_insertLine;
    std::int64_t m_nextEntryId = 1;
    std::int64_t m_nextLineId = 1;
    std::vector<DailyPosting> m_postings;
    std::unordered_map<qint64, QByteArray> m_dateTexts;
};

} // namespace mc
