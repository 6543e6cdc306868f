/*
 * Computes a trial balance straight through the sqlite3 C API, as a yardstick for timing the
 * report. Two queries fill one hash map keyed by account code, a third reads the chart and picks
 * up each account's sums, and a sort by classification then lets a forward scan roll them up. A
 * failed open or prepare throws std::runtime_error.
 */
#include "TrialBalanceFloor.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace mc::bench {

namespace {

using Sums = std::array<std::int64_t, 3>; // opening, debits, credits

class Statement {
public:
    Statement(sqlite3 *db, const char *sql)
    {
        // On failure sqlite3 leaves the handle null, so throwing here, where the destructor will
        // not run, leaks no statement.
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    void bind(int index, const std::string &text)
    {
        // SQLITE_TRANSIENT makes sqlite copy the text, so the string need not outlive the call.
        sqlite3_bind_text(m_statement, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    }
    bool step() { return sqlite3_step(m_statement) == SQLITE_ROW; }
    sqlite3_stmt *get() { return m_statement; }

private:
    sqlite3_stmt *m_statement = nullptr;
};

std::int64_t cents(double amount)
{
    // Rounds rather than truncates: 0.29 * 100 is 28.999999999999996 in binary and must give 29.
    return std::llround(amount * 100);
}

} // namespace

std::int64_t trialBalanceFloor(
    const std::string &database, const std::string &firstDay, const std::string &lastDay)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("banco indisponível");
    std::unordered_map<std::int64_t, Sums> sums;
    {
        // The block finalizes both statements before sqlite3_close, which refuses to close a
        // connection that still has some.
        Statement opening(db,
            "SELECT CODIGO_CONTA_CONTABIL, TOTAL_DEBITO - TOTAL_CREDITO FROM SALDO_CONTA WHERE DATA < ?1");
        opening.bind(1, firstDay);
        while (opening.step())
            sums[sqlite3_column_int64(opening.get(), 0)][0] += cents(sqlite3_column_double(opening.get(), 1));
        // CROSS JOIN and NOT INDEXED hold sqlite to scanning the lines in table order and looking
        // up each one's entry. BETWEEN includes the first day, which the opening query leaves out,
        // so no day counts twice.
        Statement lines(db,
            "SELECT I.CODIGO_CONTA_CONTABIL, I.TIPO = 'D', I.VALOR FROM ITEM_LANCAMENTO_CONTABIL I NOT "
            "INDEXED "
            "CROSS JOIN LANCAMENTO_CONTABIL L ON L.ID_LANCAMENTO_CONTABIL = I.ID_LANCAMENTO_CONTABIL "
            "WHERE L.DATA BETWEEN ?1 AND ?2");
        lines.bind(1, firstDay);
        lines.bind(2, lastDay);
        while (lines.step()) {
            Sums &account = sums[sqlite3_column_int64(lines.get(), 0)];
            account[sqlite3_column_int(lines.get(), 1) ? 1 : 2]
                += cents(sqlite3_column_double(lines.get(), 2));
        }
    }
    struct Account {
        std::string classification;
        Sums own {};
    };
    std::vector<Account> chart;
    {
        Statement accounts(db, "SELECT CODIGO_CONTA_CONTABIL, CLASSIFICACAO FROM CONTA_CONTABIL");
        while (accounts.step()) {
            const auto found = sums.find(sqlite3_column_int64(accounts.get(), 0));
            // An account without sums enters with zeros, so it is still listed.
            chart.push_back({ reinterpret_cast<const char *>(sqlite3_column_text(accounts.get(), 1)),
                found == sums.end() ? Sums {} : found->second });
        }
    }
    sqlite3_close(db);
    std::sort(chart.begin(), chart.end(),
        [](const Account &a, const Account &b) { return a.classification < b.classification; });
    // Each account takes in the accounts that follow it while their classification begins with its own.
    std::int64_t listed = 0;
    // Volatile, so the compiler cannot drop the roll-up as unused work.
    volatile std::int64_t sink = 0;
    for (std::size_t i = 0; i < chart.size(); ++i) {
        Sums rolled = chart[i].own;
        // Sorting puts 1, 1.1, 1.1.01, 2 in a row: account 1 takes in the next two and stops at 2.
        // Adding own sums, not rolled ones, counts each account once.
        for (std::size_t j = i + 1;
             j < chart.size() && chart[j].classification.starts_with(chart[i].classification); ++j) {
            for (std::size_t k = 0; k < rolled.size(); ++k)
                rolled[k] += chart[j].own[k];
        }
        sink = sink + rolled[0] + rolled[1] - rolled[2];
        ++listed;
    }
    return listed;
}

} // namespace mc::bench
