#pragma once

#include "LedgerWriter.h"

#include <QDate>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace mc {

struct EcdAccount;
struct EcdCompany;

// What replacing a period removed.
struct ReplacedBooks {
    std::int64_t entries = 0;
    std::int64_t lines = 0;
    std::int64_t openings = 0; // nonzero opening balances of the books replaced
};

// The database side of an import, on a connection whose transaction the caller owns: the company,
// its chart, the removal of a period imported before, the entries (through LedgerWriter, so
// SALDO_CONTA follows the lines) and the opening balances.
//
// Opening balances live in SALDO_CONTA alone, dated the day before the book's first period, so the
// balance function opens the first month with them while the entry lines, which the movement
// layout reads, stay those of the book. Each book's openings are also kept apart
// (SALDO_INICIAL_ECD), so that the company's figures never depend on the order of its imports:
// they are those of a new database into which the books are imported oldest first. A book opens
// each account of its chart with the book's balance (zero when it has no I155 in the first
// period) by adding, the day before, the difference from the balance the earlier books leave;
// accounts outside its chart carry the earlier balance over. A new book replaces every book whose
// period lies inside its own, with those books' entries and openings; after it, the SALDO_CONTA
// rows of the days before the openings of the new book and of every later book are made again
// from the entry lines and these differences, oldest book first.
class LedgerStore {
public:
    explicit LedgerStore(sqlite3 *db);

    // The company with the book's CNPJ, updated from the book, or a new one with the next code
    // (allowed to every user); created tells which.
    std::int64_t storeCompany(const EcdCompany &company, bool *created);
    // Removes the company's entries dated from..to with their share of SALDO_CONTA, and the
    // records of the books whose period lies inside from..to; says what went.
    ReplacedBooks clearPeriod(std::int64_t company, QDate from, QDate to);
    // Gives every account its identifier: the company's account with the same book code, or with
    // the same classification, updated; otherwise a new one. Returns how many are new.
    int storeChart(std::int64_t company, std::vector<EcdAccount> &accounts);

    LedgerWriter &ledger() { return m_ledger; }

    // Writes the last daily totals, records the book (its chart's accounts and their opening
    // balances in signed cents, absent meaning zero, opening the day openingDay; none when the
    // day is invalid), then sets the openings of this book and of every later one. Returns how
    // many of the replaced books' nonzero openings were of accounts outside this chart.
    std::int64_t finish(std::int64_t company, QDate openingDay, const std::vector<std::int64_t> &accounts,
        const std::map<std::int64_t, std::int64_t> &openings);

private:
    // Balance (debit minus credit, in cents) of each of the company's accounts over every branch,
    // from SALDO_CONTA rows dated before the day.
    std::unordered_map<std::int64_t, std::int64_t> balancesBefore(std::int64_t company, QDate day) const;
    void addToTotals(std::int64_t account, QDate day, std::int64_t cents);
    // The company's SALDO_CONTA rows of the day as its entry lines alone make them.
    void rebuildDay(std::int64_t company, QDate day);

    sqlite3 *m_db;
    LedgerWriter m_ledger;
    QDate m_periodStart;
    QDate m_periodEnd;
    // Opening days of the books replaced and of the later ones, read before the replaced went.
    std::set<QDate> m_openingDays;
    std::set<std::int64_t> m_replacedAccounts; // with a nonzero opening in a replaced book
};

} // namespace mc
