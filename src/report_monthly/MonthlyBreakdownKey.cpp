/*
 * Translates an amount picked in the preview into a key that says which account, branches, options
 * and dates its lines have, without running a query itself. The column becomes a month offset, the
 * layout decides between daily totals and entry lines, and the dates are counted back from the
 * run's month.
 */
#include "MonthlyBreakdownKey.h"

#include "Error.h"
#include "MonthlyReportOptions.h"

namespace mc {

namespace {

Error noBreakdown(const QString &column)
{
    return Error(QStringLiteral("O valor \"%1\" do relatório não tem detalhamento.").arg(column));
}

// The month offset of a month column: 11 for MES_11 (the oldest) to 0 for MES_ATUAL; -1 for
// VALOR_TOTAL (the whole window).
int monthOffset(const QString &column)
{
    if (column == QLatin1String("MES_ATUAL"))
        return 0;
    if (column == QLatin1String("VALOR_TOTAL"))
        return -1;
    if (column.startsWith(QLatin1String("MES_"))) {
        bool ok = false;
        const int offset = column.mid(4).toInt(&ok);
        if (ok && offset >= 1 && offset <= 11)
            return offset;
    }
    throw noBreakdown(column);
}

} // namespace

AmountBreakdownKey MonthlyBreakdownKey::of(
    const MonthlyReportOptions &options, const QList<qint64> &branchIds, const DrillKey &amount)
{
    const int offset = monthOffset(amount.column);
    const bool balance = options.layout == MonthlyLayout::Balance;
    // A balance belongs to the start of one month, so the total column, offset -1, has no date to
    // stand for here.
    if (balance && offset < 0)
        throw noBreakdown(amount.column);
    const QDate base(options.year, options.month, 1);
    if (!base.isValid())
        throw Error(QStringLiteral("Mês ou ano inválido."));

    AmountBreakdownKey key;
    key.company = options.company.code;
    key.branchIds = branchIds;
    key.account = amount.row;
    key.descendants = options.allLevels;
    key.inactiveAccounts = options.inactiveAccounts;
    if (options.filterClassification)
        key.classificationPrefix = options.classification;
    key.blankCurrentMonth = options.blankCurrentMonth;
    if (balance) {
        // Daily totals need one date, the day they stop before; last and the two entry-line flags
        // keep the key's defaults.
        key.lines = AmountBreakdownKey::Lines::DailyTotalsBefore;
        key.first = base.addMonths(-offset);
        return key;
    }
    // For 6/2025, MES_3 gives 01/03/2025 to 31/03/2025 and VALOR_TOTAL 01/07/2024 to 30/06/2025.
    key.first = base.addMonths(offset < 0 ? -11 : -offset);
    key.last = (offset < 0 ? base : key.first).addMonths(1).addDays(-1);
    key.ignoreClosingEntries = options.ignoreClosingEntries;
    key.skipZeroLines = options.hideWithoutMovement;
    return key;
}

} // namespace mc
