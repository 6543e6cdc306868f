#pragma once

#include "DailyTotals.h"
#include "ImportProgress.h"
#include "LedgerStore.h"
#include "SqliteStatement.h"

#include <QDate>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace mc {

// The embedded database's LedgerStore, on a connection whose transaction the caller owns. The
// period's daily totals are gathered in memory from the lines and written once, in key order; the
// openings are then set by the statements of the database itself. The replacement and the final
// writes report their steps to progress and stop between them when it asks; a long statement is
// stopped by the connection's progress handler, which the caller installs.
class EmbeddedLedgerStore final : public LedgerStore {
public:
    explicit EmbeddedLedgerStore(sqlite3 *db, ImportProgress progress = {});

    std::int64_t storeCompany(const EcdCompany &company, bool *created) override;
    ReplacedBooks clearPeriod(std::int64_t company, QDate from, QDate to) override;
    int storeChart(std::int64_t company, std::vector<EcdAccount> &accounts) override;
    void addEntry(QDate date, std::int64_t company, int origin, const QByteArray &history,
        std::span<const LedgerLine> lines, const QByteArray &number) override;
    std::int64_t finish(std::int64_t company, QDate openingDay, const std::vector<std::int64_t> &accounts,
        const std::map<std::int64_t, std::int64_t> &openings) override;

private:
    // Balance (debit minus credit, in cents) of each of the company's accounts over every branch,
    // from SALDO_CONTA rows dated before the day.
    std::unordered_map<std::int64_t, std::int64_t> balancesBefore(std::int64_t company, QDate day) const;
    // Calls advance every so many rows.
    void writeTotals(const std::function<void()> &advance);
    void addToTotals(std::int64_t account, QDate day, std::int64_t cents);
    // The company's SALDO_CONTA rows of the day as its entry lines alone make them.
    void rebuildDay(std::int64_t company, QDate day);

    sqlite3 *m_db;
    ImportProgress m_progress;
    SqliteStatement m_insertEntry;
    SqliteStatement m_insertLine;
    std::int64_t m_nextEntryId = 0;
    std::int64_t m_nextLineId = 0;
    std::unordered_map<qint64, QByteArray> m_dateTexts; // Julian day -> ISO text
    DailyTotals m_totals;
    QDate m_periodStart;
    QDate m_periodEnd;
    // Opening days of the books replaced and of the later ones, read before the replaced went.
    std::set<QDate> m_openingDays;
    std::set<std::int64_t> m_replacedAccounts; // with a nonzero opening in a replaced book
};

} // namespace mc
