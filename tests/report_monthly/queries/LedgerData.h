#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace mc::test {

// The rows a report test writes into the embedded database, kept in plain C++ as well so the
// reference computation reads the very data the statements see. Amounts are integer cents.
struct LedgerData {
    struct Company {
        int code;
        QString name;
        QString cgc;
        QString inscricaoEstadual;
        bool permitted = true;
    };
    struct Branch {
        int id; // ID_FILIAL, above 0 (the head office has no branch record)
        int owner; // CODIGO_EMPRESA
        int branchCompany; // CODIGO_EMPRESA_FILIAL
        int code; // CODIGO_FILIAL
        int padrao = 1;
        int ativo = 1;
        int coligada = 0;
    };
    struct Account {
        std::int64_t code;
        int company;
        QString classification;
        std::int64_t conta;
        QString description;
        int ativa = 1;
    };
    struct Line {
        std::int64_t account;
        char tipo; // 'D' or 'C'
        std::int64_t cents;
        std::optional<int> branch; // null: the head office
    };
    struct Entry {
        std::int64_t id;
        QDate date;
        int company;
        int origem;
        std::vector<Line> lines;
    };
    // One row of SALDO_CONTA: the day's totals of one account and branch (0 for the head office).
    struct DailyTotal {
        std::int64_t account;
        int branch;
        QDate date;
        std::int64_t debitCents;
        std::int64_t creditCents;
    };

    std::vector<Company> companies;
    std::vector<Branch> branches;
    std::vector<Account> accounts;
    std::vector<Entry> entries;

    const Account *account(std::int64_t code) const;
    const Company *company(int code) const;

    // SALDO_CONTA as the posting keeps it: the entry lines summed per account, branch and day.
    std::vector<DailyTotal> dailyTotals() const;

    // The statements that write every row above, SALDO_CONTA included.
    QStringList insertStatements() const;
};

// Amounts in the embedded database are currency units; this writes cents as an exact decimal
// literal ("-12.05") so no binary rounding happens on the way in.
QString centsLiteral(std::int64_t cents);

} // namespace mc::test
