#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace mc {

// Which lines make up one printed amount, as the report that printed it chose them. A value: it
// carries the run's own branches, so what a later run leaves in the session changes nothing.
struct AmountBreakdownKey {
    enum class Lines {
        Entries, // the entry lines dated first to last
        DailyTotalsBefore, // the daily totals dated before first (an opening balance)
    };

    Lines lines = Lines::Entries;
    qint64 company = 0; // the report's company; the chart is its head office's
    QList<qint64> branchIds; // the run's branch identifiers, 0 for the head office
    QString account; // the account's classification
    bool descendants = true; // with every account under it, as when all levels roll up
    QDate first; // the first day
    QDate last; // the last day (Entries only)
    bool ignoreClosingEntries = false; // leave out the year-end closing entries (origin 9)
    bool inactiveAccounts = false; // count inactive accounts too
    std::optional<QString> classificationPrefix; // only accounts under this prefix
    bool skipZeroLines = false; // leave out lines of amount 0 (Entries only)
    bool blankCurrentMonth = false; // nothing when the lines' month is the current one
};

} // namespace mc
