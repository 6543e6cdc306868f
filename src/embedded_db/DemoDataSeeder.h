#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

struct sqlite3;

namespace mc {

class LedgerWriter;
struct LedgerLine;

// Writes the demonstration data set into an installed, empty database, in one transaction:
// - company 1, an ordinary company with three active default branches (identifiers 1 to 3; branch
//   2 belongs to company 3, a non-affiliated branch company) and an inactive one (4);
// - company 2, affiliated to company 1 (COLIGADA = 1) with its own branch rows (5 and 6), posting
//   on company 1's chart;
// - company 4, a separate company the user may not see; EMPRESAS_PERMITIDAS lists 1, 2 and 3;
// - the five-level chart of DemoChart under company 1;
// - fifteen months of balanced entries ending in the month of today, over the head office (null
//   branch) and the branches, year-end closing entries (ORIGEM 9) on 31 December zeroing the
//   result accounts, and SALDO_CONTA matching the entry lines;
// - company 1's logo and one pending closing release (plus one already reprocessed).
// The same date of today gives the same data.
class DemoDataSeeder {
public:
    DemoDataSeeder(sqlite3 *db, QDate today);
    void seed();

private:
    struct Unit {
        std::int64_t company;
        std::int64_t branch; // 0 = head office
        int scale; // relative size of the unit's business, in percent
    };

    void writeCompanies();
    void writeChart();
    void writeReleases();
    void writeEntries(LedgerWriter &ledger);
    void writeMonth(LedgerWriter &ledger, const Unit &unit, QDate firstDay, QDate lastDay);
    void writeOpening(LedgerWriter &ledger, const Unit &unit, QDate day);
    void writeYearEndClosing(LedgerWriter &ledger, const Unit &unit, QDate yearStart, QDate closingDay);

    std::int64_t account(const char *classification) const;
    std::int64_t amount(std::int64_t minCents, std::int64_t maxCents, const Unit &unit);
    QDate dayIn(QDate firstDay, QDate lastDay);
    LedgerLine debit(const char *classification, std::int64_t cents, const Unit &unit) const;
    LedgerLine credit(const char *classification, std::int64_t cents, const Unit &unit) const;

    sqlite3 *m_db;
    QDate m_today;
    std::mt19937_64 m_random;
    std::map<QByteArray, std::int64_t> m_accounts;
    std::map<std::int64_t, QByteArray> m_classifications;
};

} // namespace mc
