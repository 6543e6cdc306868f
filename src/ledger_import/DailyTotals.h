#pragma once

#include <QDate>
#include <cstdint>
#include <vector>

namespace mc {

// Debits and credits per account, branch and day, in cents, gathered from entry lines in any
// order. Lines are kept as they come and folded into the totals every so often, so that memory
// follows the number of distinct account-days, not the number of lines.
class DailyTotals {
public:
    struct Row {
        std::int64_t account;
        std::int64_t branch;
        qint64 day; // Julian day
        std::int64_t debit;
        std::int64_t credit;
    };

    void add(std::int64_t account, std::int64_t branch, QDate day, bool debit, std::int64_t cents);
    // Every total, ordered by account, branch and day.
    const std::vector<Row> &rows();

private:
    void fold();

    std::vector<Row> m_rows; // folded: ordered, one per account, branch and day
    std::vector<Row> m_pending;
};

} // namespace mc
