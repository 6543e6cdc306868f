#pragma once

#include <span>

namespace mc {

// The demonstration chart of accounts: five levels ("1", "1.1", "1.1.01", "1.1.01.001",
// "1.1.01.001.0001"); only the last level receives postings. Result accounts are those under
// classifications 3 and 4.
struct DemoAccount {
    const char *classification;
    const char *description;
    bool active = true;
};

class DemoChart {
public:
    static std::span<const DemoAccount> accounts();
};

} // namespace mc
