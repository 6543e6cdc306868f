#pragma once

#include "DailyTotals.h"
#include "ImportProgress.h"
#include "LedgerStore.h"
#include "ServerBulkInsert.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

namespace mc {

// A server's LedgerStore (PostgreSQL natively or through ODBC), in the caller's transaction. It
// writes the book's company and chart and, of the company's books, only the book's period: its
// entries, lines and daily totals and the records of its books are replaced; entries and lines go
// in bulk (ServerBulkInsert). The daily totals of the period are made here from the lines and the
// openings, in exact cents, and at the end only the rows that differ from the stored ones are
// written: the same book again rewrites none.
//
// Outside the period it reads only what the opening arithmetic needs: per account, the balance the
// daily totals hold before each opening day from the period on, and the lines and totals of the
// days before those openings that lie outside the period; of those days it writes only the totals
// that change. Other companies' rows are never read; new identifiers are taken above the highest of
// each table. The replacement (month by month) and the final writes report their steps to
// progress and stop between them when it asks; a running statement is cancelled by the caller
// (ServerStatementCancel).
class ServerLedgerStore final : public LedgerStore {
public:
    explicit ServerLedgerStore(QSqlDatabase &db, ImportProgress progress = {});

    std::int64_t storeCompany(const EcdCompany &company, bool *created) override;
    ReplacedBooks clearPeriod(std::int64_t company, QDate from, QDate to) override;
    int storeChart(std::int64_t company, std::vector<EcdAccount> &accounts) override;
    void addEntry(QDate date, std::int64_t company, int origin, const QByteArray &history,
        std::span<const LedgerLine> lines, const QByteArray &number) override;
    std::int64_t finish(std::int64_t company, QDate openingDay, const std::vector<std::int64_t> &accounts,
        const std::map<std::int64_t, std::int64_t> &openings) override;

private:
    // Debit and credit cents of one account and branch on one day.
    struct DayKey {
        std::int64_t account;
        std::int64_t branch;
        qint64 day; // Julian day
        auto operator<=>(const DayKey &) const = default;
    };
    struct Amounts {
        std::int64_t debit = 0;
        std::int64_t credit = 0;
        bool operator==(const Amounts &) const = default;
    };
    using DayRows = std::map<DayKey, Amounts>;

    QSqlQuery run(const QString &sql, const QVariantList &values = {});
    std::int64_t nextId(const QString &sql, const QVariantList &values = {});
    void flushEntries();
    bool inPeriod(qint64 day) const;
    // The company's daily totals from..to as stored.
    void readTotals(std::int64_t company, QDate from, QDate to, DayRows &stored);
    // The company's daily totals of one day as its entry lines alone make them.
    void readLineTotals(std::int64_t company, QDate day, DayRows &wanted);
    // Per account, what the daily totals hold from..before, as stored on the server.
    std::unordered_map<std::int64_t, std::int64_t> storedBalances(
        std::int64_t company, QDate from, QDate before);
    // Makes the stored rows the wanted ones, writing only those that differ; advance after the
    // new rows and after the changes.
    void writeTotals(const DayRows &stored, const DayRows &wanted, const std::function<void()> &advance);

    QSqlDatabase m_db;
    ImportProgress m_progress;
    QDate m_periodStart;
    QDate m_periodEnd;
    // Opening days of the books replaced and of the later ones, read before the replaced went.
    std::set<QDate> m_openingDays;
    std::set<std::int64_t> m_replacedAccounts; // with a nonzero opening in a replaced book
    ServerBulkInsert m_entries;
    ServerBulkInsert m_lines;
    std::int64_t m_nextEntryId = 0;
    std::int64_t m_nextLineId = 0;
    DailyTotals m_totals;
};

} // namespace mc
