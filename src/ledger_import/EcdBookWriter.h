#pragma once

#include <QString>
#include <cstdint>
#include <random>
#include <vector>

namespace mc {

// What the ECD book generator writes.
struct EcdBookOptions {
    int accounts = 2000; // chart accounts over five levels, at least 5
    std::int64_t lines = 1000000; // I250 lines, 0 or at least 2
    int year = 2024; // the book covers this calendar year, one I150 per month
    std::uint64_t seed = 1; // the same options give the same file
};

// Writes a consistent ECD book (layout 9) for tests and benchmarks, in ISO-8859-1 with CRLF: a
// five-level dotted chart, opening balances that add up to zero, balanced entries spread over
// the twelve months, and each month's I155 matching its lines. The entries are drawn twice from
// the same seed, once to total the balances that precede them in the file and once to write
// them, so memory grows with the chart, not with the lines. The file is written through AtomicFile
// and appears only when complete; failures raise Error.
class EcdBookWriter {
public:
    explicit EcdBookWriter(EcdBookOptions options);

    // A Portuguese message naming the first option out of range; empty when all are usable.
    static QString checkOptions(const EcdBookOptions &options);

    void write(const QString &path);

private:
    struct Account {
        QByteArray code;
        QByteArray parent;
        QByteArray name;
        int level;
        bool analytic;
    };
    struct Line {
        int account; // index among the analytic accounts
        bool debit;
        std::int64_t cents;
    };

    void buildChart();
    // Calls post(month, day, lines) for every entry, drawn from the seed.
    template <typename Post> void drawEntries(Post post);

    EcdBookOptions m_options;
    std::vector<Account> m_chart;
    std::vector<int> m_analytic; // indexes into m_chart
};

} // namespace mc
