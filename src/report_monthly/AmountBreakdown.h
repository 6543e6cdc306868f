#pragma once

#include "DrillKey.h"
#include "MonthlyReportOptions.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <vector>

namespace mc {

// What makes up one amount of the monthly report, its drill-down: in the movement layout the
// entry lines of the account (of it and every account under it when all levels are rolled up)
// in the month of the amount (the whole window for the total), in the balance layout the daily
// totals of those accounts before the first day of the month. The lines are chosen by the rules
// of the report's own queries for the run's options (company, branches, inactive accounts,
// classification filter, closing entries, zero lines, the current month left out), so they add up
// to the amount printed, to the cent. Needs no window.
class AmountBreakdown {
public:
    enum class ColumnKind { Date, Text, Number, Amount };
    struct Column {
        QString caption;
        ColumnKind kind;
    };

    // The lines behind the amount key names (row: the account's classification; column: MES_11 to
    // MES_1, MES_ATUAL or VALOR_TOTAL) in a report run with options, read from "Data_Base". The
    // branch list the run wrote (keyed value list 1) must still be in place, as it is while the
    // run's preview is open. An unknown column raises mc::Error; database errors propagate.
    static AmountBreakdown read(const MonthlyReportOptions &options, const DrillKey &key);

    // "Lançamentos da conta 1.1.01 em janeiro de 2025", for example.
    const QString &title() const { return m_title; }
    const std::vector<Column> &columns() const { return m_columns; }
    // One value per column: a QDate, a QString, a qint64 (Number), or an amount in
    // ten-thousandths (qint64; null when the line has none on that side).
    const std::vector<QVariantList> &rows() const { return m_rows; }
    std::int64_t debitUnits() const { return m_debitUnits; }
    std::int64_t creditUnits() const { return m_creditUnits; }
    // Debits less credits, rounded to the cent as the report rounds its amounts.
    std::int64_t totalCents() const;

    // An amount in ten-thousandths as the report prints it, to the cent: "1.234,56".
    static QString amountText(std::int64_t units);
    // The total as the report prints it: "1.234,56 D", "1.234,56 C", "0,00".
    QString totalText() const;
    // A value of the column as the window shows it: dates "dd/mm/yyyy", amounts "1.234,56".
    QString displayText(int row, int column) const;

private:
    QString m_title;
    std::vector<Column> m_columns;
    std::vector<QVariantList> m_rows;
    std::int64_t m_debitUnits = 0;
    std::int64_t m_creditUnits = 0;
};

} // namespace mc
