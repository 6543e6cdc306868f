#pragma once

#include "LedgerWriter.h"

#include <QByteArray>
#include <QDate>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace mc {

struct EcdAccount;
struct EcdCompany;

// What replacing a period removed.
struct ReplacedBooks {
    std::int64_t entries = 0;
    std::int64_t lines = 0;
    std::int64_t openings = 0; // nonzero opening balances of the books replaced
};

// Where LedgerImporter writes a checked book, in the order it calls: the company, the removal of
// the period imported before, the chart, the entries, then the book's openings. The store owns no
// transaction: its caller commits or rolls back everything it wrote.
//
// Every store keeps the same rules, so that a company's figures never depend on where or in which
// order its books were imported: they are those of a new database into which the books are
// imported oldest first. Opening balances live in the daily totals alone, dated the day before
// the book's first period, so the balance function opens the first month with them while the
// entry lines, which the movement layout reads, stay those of the book. Each book's openings are
// also kept apart (SALDO_INICIAL_ECD), one row per account of its chart. A book opens each account
// of its chart with the book's balance (zero when it has no I155 in the first period) by adding,
// the day before, the difference from the balance the earlier books leave; accounts outside its
// chart carry the earlier balance over. A new book replaces every book whose period lies inside
// its own, with those books' entries and openings; after it, the daily totals of the days before
// the openings of the new book and of every later book are made again from the entry lines and
// these differences, oldest book first.
class LedgerStore {
public:
    virtual ~LedgerStore() = default;

    // The company with the book's CNPJ (the lowest code when several have it), updated from the
    // book, or a new one with the next code (allowed to every user); created tells which.
    virtual std::int64_t storeCompany(const EcdCompany &company, bool *created) = 0;
    // Removes the company's entries dated from..to with their share of the daily totals, and the
    // records of the books whose period lies inside from..to; says what went.
    virtual ReplacedBooks clearPeriod(std::int64_t company, QDate from, QDate to) = 0;
    // Gives every account its identifier: the company's account with the same book code, or with
    // the same classification, updated; otherwise a new one. Returns how many are new.
    virtual int storeChart(std::int64_t company, std::vector<EcdAccount> &accounts) = 0;
    // One balanced entry of the period (head office lines); number and history may be empty.
    virtual void addEntry(QDate date, std::int64_t company, int origin, const QByteArray &history,
        std::span<const LedgerLine> lines, const QByteArray &number)
        = 0;
    // Records the book (its chart's accounts and their opening balances in signed cents, absent
    // meaning zero, opening the day openingDay; none when the day is invalid), then sets the
    // openings of this book and of every later one. Returns how many of the replaced books'
    // nonzero openings were of accounts outside this chart.
    virtual std::int64_t finish(std::int64_t company, QDate openingDay,
        const std::vector<std::int64_t> &accounts, const std::map<std::int64_t, std::int64_t> &openings)
        = 0;
};

} // namespace mc
