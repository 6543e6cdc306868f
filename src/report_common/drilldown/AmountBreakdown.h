#pragma once

#include "AmountBreakdownKey.h"
#include "ProgressControl.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <vector>

namespace mc {

// What makes up one printed amount, its drill-down: the entry lines or the daily totals the key
// names, chosen by the same rules as the report that printed it, so that they add up to the
// amount, to the cent. Needs no window.
class AmountBreakdown {
public:
    // Reference: an entry's number, a qint64 where the book numbers it with plain digits, its text
    // otherwise.
    enum class ColumnKind { Date, Text, Number, Reference, Amount };
    struct Column {
        QString caption;
        ColumnKind kind;
    };

    // The lines the key names, read from "Data_Base", each one stepping progress with the lines
    // read so far (a cancel there ends the read with mc::SilentAbort). Database errors propagate;
    // a line past the exact range raises mc::Error. When every line is of one account, the
    // "Conta" column is left out and account() names it.
    static AmountBreakdown read(const AmountBreakdownKey &key, const ProgressControl &progress = {});

    // "Lançamentos da conta 1.1.01 em janeiro de 2025", for example.
    const QString &title() const { return m_title; }
    // "1.1.01 - Caixa": the one account of every line, when the "Conta" column is left out;
    // empty otherwise.
    const QString &account() const { return m_account; }
    const std::vector<Column> &columns() const { return m_columns; }
    // One value per column: a QDate, a QString, a qint64 (Number), a qint64 or a QString
    // (Reference), or an amount in ten-thousandths (qint64; null when the line has none on that
    // side).
    const std::vector<QVariantList> &rows() const { return m_rows; }
    std::int64_t debitUnits() const { return m_debitUnits; }
    std::int64_t creditUnits() const { return m_creditUnits; }
    // Debits less credits, rounded to the cent as the report rounds its amounts.
    std::int64_t totalCents() const;

    // An amount in ten-thousandths as the report prints it, to the cent: "1.234,56".
    static QString amountText(std::int64_t units);
    // The total as the report prints it: "1.234,56 D", "1.234,56 C", "0,00".
    QString totalText() const;
    // The line under the list: "161.893 linha(s)   Débitos: ...   Créditos: ...   Total: 1,00 D",
    // or "Nenhuma linha compõe este valor.   Total: 0,00".
    QString summaryText() const;
    // A value of the column as the window shows it: dates "dd/mm/yyyy", amounts "1.234,56".
    QString displayText(int row, int column) const;

private:
    // Leaves the "Conta" column out when every line names the same account, so the amounts fit.
    void dropSingleAccount();

    QString m_title;
    QString m_account;
    std::vector<Column> m_columns;
    std::vector<QVariantList> m_rows;
    std::int64_t m_debitUnits = 0;
    std::int64_t m_creditUnits = 0;
};

} // namespace mc
