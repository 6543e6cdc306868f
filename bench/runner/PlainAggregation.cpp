// The floor the runner's CSV is measured against: what the report computes, done by hand in one
// process with nothing in between. The chart and the figures are read through the sqlite3 C API,
// summed per account in a hash map, rolled up to every account whose classification begins the
// classification of the account, and printed one line per account in classification order.
//   movimento: the entry lines of the twelve months, debit minus credit, per month;
//   saldo: the daily totals before each of the twelve months (the opening balances) and the base
//          month's debits and credits.
// Usage: plain_aggregation DATABASE movimento|saldo [MONTH YEAR] (the base month; the current one
// by default). Amounts are summed in integer cents. Prints the lines, then a summary on stderr.

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kMonths = 12;
// The months, then the base month's debits and credits (saldo only).
using Figures = std::array<std::int64_t, kMonths + 2>;

struct Account {
    std::string classification;
    std::int64_t code;
    Figures sums {};
    bool counted = false;
};

[[noreturn]] void fail(sqlite3 *db)
{
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    std::exit(1);
}

sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        fail(db);
    return statement;
}

// Months since year 0 of an ISO date.
int monthIndex(const char *date)
{
    return std::atoi(date) * 12 + std::atoi(date + 5) - 1;
}

std::int64_t centsOf(sqlite3_stmt *statement, int column)
{
    return std::llround(sqlite3_column_double(statement, column) * 100.0);
}

void sumMovement(sqlite3 *db, int baseIndex, std::unordered_map<std::int64_t, Figures> &sums)
{
    const int firstIndex = baseIndex - int(kMonths) + 1;
    char first[32];
    char last[32];
    std::snprintf(first, sizeof first, "%04d-%02d-01", firstIndex / 12, firstIndex % 12 + 1);
    std::snprintf(last, sizeof last, "%04d-%02d-31", baseIndex / 12, baseIndex % 12 + 1);
    // The lines are read in table order and their entries found by key: on a window that holds
    // most of the lines this is the fastest plan (an index on the date reads the lines at random).
    sqlite3_stmt *statement = prepare(db,
        "SELECT I.CODIGO_CONTA_CONTABIL, L.DATA, I.TIPO, I.VALOR FROM ITEM_LANCAMENTO_CONTABIL I NOT INDEXED "
        "CROSS JOIN LANCAMENTO_CONTABIL L ON L.ID_LANCAMENTO_CONTABIL = I.ID_LANCAMENTO_CONTABIL "
        "WHERE +L.DATA BETWEEN ?1 AND ?2 AND L.CODIGO_EMPRESA = 1");
    sqlite3_bind_text(statement, 1, first, -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, last, -1, SQLITE_STATIC);
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto *date = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
        const auto *kind = reinterpret_cast<const char *>(sqlite3_column_text(statement, 2));
        const std::int64_t cents = centsOf(statement, 3);
        sums[sqlite3_column_int64(statement, 0)][std::size_t(baseIndex - monthIndex(date))]
            += kind[0] == 'D' ? cents : -cents;
    }
    if (status != SQLITE_DONE)
        fail(db);
    sqlite3_finalize(statement);
}

void sumBalances(sqlite3 *db, int baseIndex, std::unordered_map<std::int64_t, Figures> &sums)
{
    char end[32];
    std::snprintf(end, sizeof end, "%04d-%02d-31", baseIndex / 12, baseIndex % 12 + 1);
    sqlite3_stmt *statement = prepare(db,
        "SELECT CODIGO_CONTA_CONTABIL, DATA, TOTAL_DEBITO, TOTAL_CREDITO FROM SALDO_CONTA WHERE DATA <= ?1");
    sqlite3_bind_text(statement, 1, end, -1, SQLITE_STATIC);
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto *date = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
        const std::int64_t debit = centsOf(statement, 2);
        const std::int64_t credit = centsOf(statement, 3);
        Figures &figures = sums[sqlite3_column_int64(statement, 0)];
        const int k = baseIndex - monthIndex(date); // the day lies in the month k before the base
        if (k == 0) {
            figures[kMonths] += debit;
            figures[kMonths + 1] += credit;
        }
        // It opens every month after its own that is in the window.
        for (int before = std::min(k - 1, int(kMonths) - 1); before >= 0; --before)
            figures[std::size_t(before)] += debit - credit;
    }
    if (status != SQLITE_DONE)
        fail(db);
    sqlite3_finalize(statement);
}

void printCents(std::string &line, std::int64_t cents)
{
    char text[32];
    const std::uint64_t magnitude = std::uint64_t(cents < 0 ? -cents : cents);
    std::snprintf(text, sizeof text, ";%s%llu.%02llu", cents < 0 ? "-" : "",
        (unsigned long long)(magnitude / 100), (unsigned long long)(magnitude % 100));
    line += text;
}

} // namespace

int main(int argc, char **argv)
{
    if ((argc != 3 && argc != 5)
        || (std::strcmp(argv[2], "movimento") != 0 && std::strcmp(argv[2], "saldo") != 0)) {
        std::fprintf(stderr, "Uso: plain_aggregation BANCO movimento|saldo [MES ANO]\n");
        return 2;
    }
    const bool balances = std::strcmp(argv[2], "saldo") == 0;
    int month = 0;
    int year = 0;
    if (argc == 5) {
        month = std::atoi(argv[3]);
        year = std::atoi(argv[4]);
    } else {
        const std::time_t now = std::time(nullptr);
        const std::tm *local = std::localtime(&now);
        month = local->tm_mon + 1;
        year = local->tm_year + 1900;
    }
    const int baseIndex = year * 12 + month - 1;

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(db);
    std::unordered_map<std::int64_t, Figures> sums;
    if (balances)
        sumBalances(db, baseIndex, sums);
    else
        sumMovement(db, baseIndex, sums);

    std::vector<Account> chart;
    sqlite3_stmt *select = prepare(db,
        "SELECT CODIGO_CONTA_CONTABIL, CLASSIFICACAO FROM CONTA_CONTABIL WHERE CODIGO_EMPRESA = 1 AND ATIVA "
        "= 1");
    while (sqlite3_step(select) == SQLITE_ROW) {
        Account &account = chart.emplace_back();
        account.code = sqlite3_column_int64(select, 0);
        account.classification = reinterpret_cast<const char *>(sqlite3_column_text(select, 1));
        if (const auto found = sums.find(account.code); found != sums.end()) {
            account.sums = found->second;
            account.counted = true;
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);

    // In classification order, an account's ancestors (the classifications that begin its own)
    // are open on the stack when it comes; its own sums go into each of them.
    std::sort(chart.begin(), chart.end(), [](const Account &a, const Account &b) {
        return a.classification != b.classification ? a.classification < b.classification : a.code < b.code;
    });
    std::vector<Figures> rolled(chart.size());
    std::vector<bool> any(chart.size());
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < chart.size(); ++i) {
        while (!open.empty()
            && chart[i].classification.compare(
                   0, chart[open.back()].classification.size(), chart[open.back()].classification)
                != 0)
            open.pop_back();
        open.push_back(i);
        if (!chart[i].counted)
            continue;
        for (const std::size_t ancestor : open) {
            any[ancestor] = true;
            for (std::size_t k = 0; k < rolled[ancestor].size(); ++k)
                rolled[ancestor][k] += chart[i].sums[k];
        }
    }

    std::string line;
    std::size_t printed = 0;
    for (std::size_t i = 0; i < chart.size(); ++i) {
        if (!any[i])
            continue;
        line.assign(chart[i].classification);
        for (std::size_t k = kMonths; k-- > 0;)
            printCents(line, rolled[i][k]);
        if (balances) {
            printCents(line, rolled[i][kMonths]);
            printCents(line, rolled[i][kMonths + 1]);
            printCents(line, rolled[i][kMonths] - rolled[i][kMonths + 1]);
            printCents(line, rolled[i][0] + rolled[i][kMonths] - rolled[i][kMonths + 1]);
        } else {
            std::int64_t total = 0;
            for (std::size_t k = 0; k < kMonths; ++k)
                total += rolled[i][k];
            printCents(line, total);
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
        ++printed;
    }
    std::fprintf(stderr, "%zu contas somadas, %zu linhas impressas\n", sums.size(), printed);
    return 0;
}
