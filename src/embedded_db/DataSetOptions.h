#pragma once

#include <QDate>
#include <cstdint>

namespace mc {

// What the data set generator writes. The defaults are the benchmark's reference set.
struct DataSetOptions {
    int accounts = 2000; // chart accounts over five levels, at least 5
    std::int64_t lines = 1000000; // entry lines, 0 or at least 2 (an entry has two lines or more)
    int branches = 5; // branches besides the head office
    int months = 14; // calendar months of entries, the last one holding today
    std::uint64_t seed = 1; // the same options give the same data
    QDate today; // end of the entries; null means the server clock's date
};

} // namespace mc
