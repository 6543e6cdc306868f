#pragma once

#include <QByteArray>
#include <QDate>
#include <cstdint>
#include <map>
#include <vector>

namespace mc {

class EcdChart;
class EcdRecord;

// The book's periodic balances (I150 periods and their I155 details) beside the totals of the
// entry lines read, so that the book can be checked against itself: each I155 balances
// (final = initial + debits - credits, with their D/C indicators), each period opens with the
// previous one's closing, and the lines of each analytic account and period add up to the I155's
// debits and credits. Memory grows with accounts times periods, never with the entry lines.
class EcdBalances {
public:
    // An I150 record inside the file's period [from, to]; periods follow each other in time.
    void addPeriod(const EcdRecord &record, QDate from, QDate to);
    // An I155 record of the last period; several records of one account, one per cost centre,
    // add up; a second one of the same account and cost centre in a period is refused.
    void addBalance(const EcdRecord &record, const EcdChart &chart);
    // Index of the period holding the date, -1 when none does.
    int periodOf(QDate date) const;
    // One entry line of an account, already placed in its period.
    void addPosting(int account, int period, bool debit, std::int64_t cents);
    // The checks that need every record; raises LedgerFileError naming the I155 (or the I150 when
    // the account has no I155 in the period).
    void check(const EcdChart &chart) const;

    bool hasPeriods() const { return !m_periods.empty(); }
    QDate firstPeriodStart() const { return m_periods.empty() ? QDate() : m_periods.front().from; }
    // Signed opening balance (debit positive) of every account with an I155 in the first period.
    std::map<int, std::int64_t> openings() const;

private:
    struct Period {
        QDate from;
        QDate to;
        qint64 line;
    };
    struct Figures {
        std::int64_t opening = 0; // signed, debit positive
        std::int64_t debit = 0;
        std::int64_t credit = 0;
        std::int64_t closing = 0;
        std::int64_t postedDebit = 0;
        std::int64_t postedCredit = 0;
        // The postings' totals went past what 64 bits hold; no balance can match them.
        bool postedOverflow = false;
        qint64 line = 0; // first I155 of the account in the period, 0 when none
        QByteArray centre; // cost centre of that first I155
    };

    // The line of the account's earlier I155 in the period with the same cost centre, 0 when none;
    // records the new one otherwise.
    qint64 earlierBalance(Figures &figures, std::uint64_t key, QByteArrayView centre, qint64 line);

    // Accounts and periods as one key, ordered by period and then account.
    static std::uint64_t key(int account, int period)
    {
        return std::uint64_t(period) << 32 | std::uint32_t(account);
    }

    std::vector<Period> m_periods;
    std::map<std::uint64_t, Figures> m_figures;
    // Cost centres of the accounts with more than one I155 in a period, beyond the first.
    std::map<std::pair<std::uint64_t, QByteArray>, qint64> m_moreCentres;
};

} // namespace mc
