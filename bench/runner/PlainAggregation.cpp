// The floor the runner's CSV is measured against: the entry lines of the report's twelve months,
// read through the sqlite3 C API and summed per account and month in a hash map, nothing more.
// Usage: plain_aggregation DATABASE [MONTH YEAR] (the base month; the current one by default).
// Prints the lines read, the accounts summed and a checksum of the sums.

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unordered_map>

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "Uso: plain_aggregation BANCO [MES ANO]\n");
        return 2;
    }
    int month = 0;
    int year = 0;
    if (argc == 4) {
        month = std::atoi(argv[2]);
        year = std::atoi(argv[3]);
    } else {
        const std::time_t now = std::time(nullptr);
        const std::tm *local = std::localtime(&now);
        month = local->tm_mon + 1;
        year = local->tm_year + 1900;
    }
    const int baseIndex = year * 12 + month - 1;
    const int firstIndex = baseIndex - 11;
    char first[32];
    char last[32];
    std::snprintf(first, sizeof first, "%04d-%02d-01", firstIndex / 12, firstIndex % 12 + 1);
    std::snprintf(last, sizeof last, "%04d-%02d-31", year, month);

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    const char *sql = "SELECT I.CODIGO_CONTA_CONTABIL, L.DATA, I.TIPO, I.VALOR "
                      "FROM ITEM_LANCAMENTO_CONTABIL I "
                      "JOIN LANCAMENTO_CONTABIL L ON L.ID_LANCAMENTO_CONTABIL = I.ID_LANCAMENTO_CONTABIL "
                      "WHERE L.DATA BETWEEN ?1 AND ?2 AND L.CODIGO_EMPRESA = 1";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_bind_text(statement, 1, first, -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, last, -1, SQLITE_STATIC);

    std::unordered_map<std::int64_t, std::array<std::int64_t, 12>> sums;
    long lines = 0;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::int64_t account = sqlite3_column_int64(statement, 0);
        const char *date = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
        const char *kind = reinterpret_cast<const char *>(sqlite3_column_text(statement, 2));
        const std::int64_t cents = std::llround(sqlite3_column_double(statement, 3) * 100.0);
        const int index = std::atoi(date) * 12 + std::atoi(date + 5) - 1;
        auto &months = sums.try_emplace(account).first->second;
        months[std::size_t(baseIndex - index)] += kind[0] == 'D' ? cents : -cents;
        ++lines;
    }
    if (status != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);

    std::int64_t checksum = 0;
    for (const auto &[account, months] : sums) {
        for (std::size_t k = 0; k < months.size(); ++k)
            checksum += std::llabs(months[k]) * std::int64_t(k + 1);
    }
    std::printf("%ld linhas, %zu contas, soma de controle %lld\n", lines, sums.size(), (long long)checksum);
    return 0;
}
