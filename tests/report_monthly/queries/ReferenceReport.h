#pragma once

#include "ExpectedCell.h"
#include "LedgerData.h"
#include "ReportOptions.h"

#include <QDate>
#include <QStringList>
#include <set>

namespace mc::test {

// The report's rows computed in plain C++ from the ledger data, following the report's rules
// (roll-up by classification prefix, level cut, prefix filter, inactive accounts, closing
// entries, the current month blanked, the branch list, the sign indicators), without any SQL.
class ReferenceReport {
public:
    ReferenceReport(const LedgerData &data, ReportOptions options, QDate serverDate, QString userName);

    QStringList movementColumns() const;
    QStringList balanceColumns() const;
    std::vector<ExpectedRow> movementRows() const;
    std::vector<ExpectedRow> balanceRows() const;

    int headOffice() const { return m_headOffice; }
    const std::set<int> &branchIds() const { return m_branchIds; }

    // Oracle's TO_CHAR(n, '09'): a sign position then two digits; "###" when too wide.
    static QString toChar09(int value);

private:
    struct Column {
        int offset; // 11 (oldest) .. 0 (base month)
        QString name;
    };
    static std::vector<Column> monthColumns();

    bool blanked(int offset) const;
    QDate monthStart(int offset) const;
    std::vector<const LedgerData::Account *> reportedAccounts() const;
    bool counts(const LedgerData::Account &reported, const LedgerData::Account &counted) const;
    bool hasChildren(const LedgerData::Account &account) const;
    int level(const LedgerData::Account &account) const;
    bool branchListed(const std::optional<int> &branch) const;
    // SALDO_ANTERIOR: the balance of one account and branch before a day, in cents.
    std::int64_t balanceBefore(std::int64_t account, int branch, const QDate &day) const;
    // The balance over the branch list: the branch records listed plus the head office when 0 is.
    std::int64_t branchPart(std::int64_t account, const QDate &day) const;
    std::int64_t headOfficePart(std::int64_t account, const QDate &day) const;
    QString indentedDescription(const LedgerData::Account &account, const QString &marker) const;

    const LedgerData &m_data;
    ReportOptions m_options;
    QDate m_serverDate;
    QString m_userName;
    QDate m_base;
    int m_headOffice = 0;
    std::set<int> m_branchIds;
    std::vector<LedgerData::DailyTotal> m_totals;
};

} // namespace mc::test
