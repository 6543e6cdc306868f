#pragma once

#include "LedgerWriter.h"

#include <QDate>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace mc {

struct EcdAccount;
struct EcdCompany;

// The database side of an import, on a connection whose transaction the caller owns: the company,
// its chart, the removal of a period imported before, the entries (through LedgerWriter, so
// SALDO_CONTA follows the lines) and the opening balances.
//
// Opening balances live in SALDO_CONTA alone, dated the day before the first period, so the
// balance function opens the first month with them while the entry lines, which the movement
// layout reads, stay those of the book. Each is written as the difference between the book's
// opening and the balance the database already holds before that day, so importing the previous
// year first, or the same book again, adds nothing twice. When the database holds later figures
// of the company (a later year imported first), the balance at the start of the day after the
// period is kept as it was, so the later year still opens with its own book's balances.
class LedgerStore {
public:
    explicit LedgerStore(sqlite3 *db);

    // The company with the book's CNPJ, updated from the book, or a new one with the next code
    // (allowed to every user); created tells which.
    std::int64_t storeCompany(const EcdCompany &company, bool *created);
    // Removes the company's entries dated from..to and their share of SALDO_CONTA; returns how
    // many entries went.
    std::int64_t clearPeriod(std::int64_t company, QDate from, QDate to);
    // Gives every account its identifier: the company's account with the same book code, or with
    // the same classification, updated; otherwise a new one. Returns how many are new.
    int storeChart(std::int64_t company, std::vector<EcdAccount> &accounts);

    LedgerWriter &ledger() { return m_ledger; }

    // Writes the last daily totals, then the opening balances (signed cents per account
    // identifier, absent meaning zero) dated the day before openingDay, for the given accounts.
    void finish(std::int64_t company, QDate openingDay, const std::vector<std::int64_t> &accounts,
        const std::map<std::int64_t, std::int64_t> &openings);

private:
    // Balance (debit minus credit, in cents) of each of the company's accounts over every branch,
    // from SALDO_CONTA rows dated before the day.
    std::unordered_map<std::int64_t, std::int64_t> balancesBefore(std::int64_t company, QDate day) const;
    void addToTotals(std::int64_t account, QDate day, std::int64_t cents);

    sqlite3 *m_db;
    LedgerWriter m_ledger;
    QDate m_periodEnd;
    std::optional<std::unordered_map<std::int64_t, std::int64_t>> m_laterOpenings;
};

} // namespace mc
