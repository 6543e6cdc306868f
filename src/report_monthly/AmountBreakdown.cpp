/*
 * Turns a drill key and the run's options into one of two statements, runs it and keeps its rows
 * with their debit and credit sums. read() picks the statement and the column list by layout,
 * binds the parameters, then converts each field by the kind of the column at the same position,
 * so the list must follow the statement's field order. Amounts become whole units as they are read
 * and turn into text only for display. A failure leaves read() as an exception, with no partial
 * result.
 */
#include "AmountBreakdown.h"

#include "DatabaseRoutines.h"
#include "Error.h"
#include "ExactAmount.h"
#include "Query.h"

#include <QLocale>

#include <cmath>

namespace mc {

namespace {

const char *const kMonthNames[12] = { "janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
    "agosto", "setembro", "outubro", "novembro", "dezembro" };

QString monthText(const QDate &month)
{
    // An invalid date has month() 0 and would index before the table; read() checks its base date
    // before it derives any month from it.
    return QStringLiteral("%1 de %2")
        .arg(QString::fromUtf8(kMonthNames[month.month() - 1]))
        .arg(month.year());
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
        // Takes what follows the four characters of the prefix: MES_3 gives 3, while MES_0, MES_12
        // and MES_X fall through to the error.
        const int offset = column.mid(4).toInt(&ok);
        if (ok && offset >= 1 && offset <= 11)
            return offset;
    }
    throw Error(QStringLiteral("O valor \"%1\" do relatório não tem detalhamento.").arg(column));
}

// Adds a line's amount to the sum in exact units, as the report's sums do; the same range applies.
std::int64_t addLine(std::int64_t &sum, double amount, const QString &account)
{
    // Refuses an amount that has no exact units as well as a sum that would leave the range, so a
    // total is either exact or not given at all.
    const std::optional<std::int64_t> units = ExactAmount::unitsOf(amount);
    if (!units || !ExactAmount::add(sum, *units))
        throw Error(QStringLiteral("Valor fora da faixa exata de ±%1 na conta %2.")
                        .arg(ExactAmount::limitText(), account));
    return *units;
}

// Binds the parameters both statements take; read() adds the dates and, for the entry lines, the
// company and the two flags only they use.
void bindCommon(Query &query, const MonthlyReportOptions &options, const DrillKey &key, int headOffice)
{
    query.paramByName(QStringLiteral("CODIGO_EMPRESA_MATRIZ")).setAsFloat(headOffice);
    // The sense is turned round: 0 when the option for inactive accounts is on, 1 when it is off.
    query.paramByName(QStringLiteral("CONTA_INATIVA")).setAsInteger(options.inactiveAccounts ? 0 : 1);
    QueryParam &prefix = query.paramByName(QStringLiteral("CLASSIFICACAO"));
    // The type is stated up front, as the null bound when there is no filter has no value to tell
    // it from.
    prefix.setDataType(DataType::String);
    if (options.filterClassification)
        prefix.setAsString(options.classification);
    else
        prefix.clear();
    query.paramByName(QStringLiteral("CONTA")).setAsString(key.row);
    query.paramByName(QStringLiteral("TODOS_NIVEIS")).setAsInteger(options.allLevels ? 1 : 0);
    query.paramByName(QStringLiteral("NAO_RELACIONAR_MES_ATUAL"))
        .setAsInteger(options.blankCurrentMonth ? 1 : 0);
}

} // namespace

std::int64_t AmountBreakdown::totalCents() const
{
    // Subtracts in units and rounds once, so roundings of single lines cannot pile up: debits of
    // 100050 units less credits of 20 leave 100030, that is 10.0030, or 1000 cents.
    return ExactAmount::centsOf(m_debitUnits - m_creditUnits);
}

QString AmountBreakdown::amountText(std::int64_t units)
{
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.toString(ExactAmount::currencyOf(units), 'f', 2);
}

QString AmountBreakdown::totalText() const
{
    const std::int64_t cents = totalCents();
    const QString amount = amountText(std::abs(m_debitUnits - m_creditUnits));
    // The letter follows the rounded value, not the units: a difference of 30 units is 0.0030,
    // rounds to 0 cents and prints as "0,00" with no side. Otherwise the letter replaces the sign,
    // which is why the text is made from the absolute value.
    if (cents == 0)
        return amount;
    return amount + (cents > 0 ? QStringLiteral(" D") : QStringLiteral(" C"));
}

QString AmountBreakdown::displayText(int row, int column) const
{
    const QVariant &value = m_rows.at(std::size_t(row)).at(column);
    // A side without an amount shows as an empty cell, not as "0,00".
    if (value.isNull())
        return QString();
    switch (m_columns.at(std::size_t(column)).kind) {
    case ColumnKind::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ColumnKind::Amount:
        return amountText(value.toLongLong());
    case ColumnKind::Number:
    case ColumnKind::Text:
        break;
    }
    return value.toString();
}

AmountBreakdown AmountBreakdown::read(const MonthlyReportOptions &options, const DrillKey &key)
{
    const int offset = monthOffset(key.column);
    const bool balance = options.layout == MonthlyLayout::Balance;
    if (balance && offset < 0)
        throw Error(QStringLiteral("O valor \"%1\" do relatório não tem detalhamento.").arg(key.column));
    // Day 1 exists in every month, so addMonths() never has to shorten the day and the steps below
    // land on first days.
    const QDate base(options.year, options.month, 1);
    if (!base.isValid())
        throw Error(QStringLiteral("Mês ou ano inválido."));
    const int headOffice = DatabaseRoutines::headOfficeCompany(double(options.company.code));

    AmountBreakdown result;
    std::unique_ptr<Query> query;
    if (balance) {
        // For a run of 3/2025, MES_2 gives 01/01/2025, the date whose opening balance the title
        // names.
        const QDate month = base.addMonths(-offset);
        query = Query::forStatement(QStringLiteral("report_monthly/DrillDailyTotals"));
        bindCommon(*query, options, key, headOffice);
        query->paramByName(QStringLiteral("DATA_SALDO")).setAsDate(month);
        result.m_title = QStringLiteral("Saldo da conta %1 no início de %2: totais diários anteriores")
                             .arg(key.row, monthText(month));
        result.m_columns = { { QStringLiteral("Data"), ColumnKind::Date },
            { QStringLiteral("Filial"), ColumnKind::Number }, { QStringLiteral("Conta"), ColumnKind::Text },
            { QStringLiteral("Débito"), ColumnKind::Amount },
            { QStringLiteral("Crédito"), ColumnKind::Amount } };
    } else {
        // The total covers twelve months, the base month and the eleven before it: for 3/2025,
        // from 01/04/2024 to 31/03/2025. MES_1 of the same run gives 01/02/2025 to 28/02/2025; one
        // month on and one day back finds the last day whatever the month's length.
        const QDate first = base.addMonths(offset < 0 ? -11 : -offset);
        const QDate last = (offset < 0 ? base : first).addMonths(1).addDays(-1);
        query = Query::forStatement(QStringLiteral("report_monthly/DrillEntries"));
        bindCommon(*query, options, key, headOffice);
        query->paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(first);
        query->paramByName(QStringLiteral("DATA_FINAL")).setAsDate(last);
        query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(double(options.company.code));
        query->paramByName(QStringLiteral("SEM_MOVIMENTO"))
            .setAsString(options.hideWithoutMovement ? QStringLiteral("S") : QStringLiteral("N"));
        query->paramByName(QStringLiteral("DESC_ENCERRAMENTO_EXERCICIO"))
            .setAsFloat(options.ignoreClosingEntries ? 1 : 0);
        result.m_title = offset < 0
            ? QStringLiteral("Lançamentos da conta %1 de %2 a %3")
                  .arg(key.row, monthText(first), monthText(base))
            : QStringLiteral("Lançamentos da conta %1 em %2").arg(key.row, monthText(first));
        result.m_columns = { { QStringLiteral("Data"), ColumnKind::Date },
            { QStringLiteral("Lançamento"), ColumnKind::Text },
            { QStringLiteral("Filial"), ColumnKind::Number }, { QStringLiteral("Conta"), ColumnKind::Text },
            { QStringLiteral("Histórico"), ColumnKind::Text },
            { QStringLiteral("Débito"), ColumnKind::Amount },
            { QStringLiteral("Crédito"), ColumnKind::Amount } };
    }

    query->open();
    const int columnCount = static_cast<int>(result.m_columns.size());
    // Both column lists end in debit and credit, so the debit is at index 3 of 5 or 5 of 7. An
    // amount column at any other index is added to the credits, so a new one needs a change here
    // too.
    const int debit = columnCount - 2;
    for (; !query->eof(); query->next()) {
        QVariantList row;
        for (int column = 0; column < columnCount; ++column) {
            const FieldValue field = query->field(column);
            if (field.isNull()) {
                // The null holds the column's place, since cells are found by position, and adds
                // nothing to the sums.
                row << QVariant();
                continue;
            }
            switch (result.m_columns[std::size_t(column)].kind) {
            case ColumnKind::Date:
                row << field.asDate();
                break;
            case ColumnKind::Number:
                row << field.asInteger();
                break;
            case ColumnKind::Text:
                row << field.asString();
                break;
            case ColumnKind::Amount: {
                // The cell keeps the very units that went into the sum, so the cells of a side add
                // up to its total exactly.
                const std::int64_t units = addLine(
                    column == debit ? result.m_debitUnits : result.m_creditUnits, field.asFloat(), key.row);
                row << QVariant::fromValue<qint64>(units);
                break;
            }
            }
        }
        result.m_rows.push_back(std::move(row));
    }
    return result;
}

} // namespace mc
