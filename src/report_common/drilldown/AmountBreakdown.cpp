/*
 * Reads the lines behind one printed amount from the database, keeps them as rows of variants, and
 * sums debits and credits as integers in ten-thousandths. The read chooses one of two statements
 * by the key, binds its parameters, and describes the columns in the order of the statement's
 * fields; the loop then fetches, converts and sums by that description. A last step drops the
 * account column if it has one value throughout. The text methods work from the stored units, so
 * rounding happens only when a figure is shown.
 */
#include "AmountBreakdown.h"

#include "DatabaseRoutines.h"
#include "Error.h"
#include "ExactAmount.h"
#include "Query.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace mc {

namespace {

// Held as UTF-8 bytes, which is why monthText decodes them with fromUtf8 ("março").
const char *const kMonthNames[12] = { "janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
    "agosto", "setembro", "outubro", "novembro", "dezembro" };

QString monthText(const QDate &month)
{
    // Needs a valid date: an invalid QDate has month 0, which would index before the table. read()
    // checks the dates it passes here.
    return QStringLiteral("%1 de %2")
        .arg(QString::fromUtf8(kMonthNames[month.month() - 1]))
        .arg(month.year());
}

// Adds a line's amount to the sum in exact units, as the report's sums do; the same range applies.
std::int64_t addLine(std::int64_t &sum, double amount, const QString &account)
{
    // Two things can fail, the conversion of the line and the addition to the sum; both end in the
    // same error, naming the account.
    const std::optional<std::int64_t> units = ExactAmount::unitsOf(amount);
    if (!units || !ExactAmount::add(sum, *units))
        throw Error(QStringLiteral("Valor fora da faixa exata de ±%1 na conta %2.")
                        .arg(ExactAmount::limitText(), account));
    // The line's own units go back to read(), which stores them in the row, so the rows shown add
    // up exactly to the sum.
    return *units;
}

// The branch identifiers written into the statement: integers, so nothing but digits and signs.
// No branch matches nothing.
QString branchList(const QList<qint64> &ids)
{
    QStringList texts;
    for (const qint64 id : ids)
        texts << QString::number(id);
    // Ids 3 and 7 give "3,7". An empty list gives NULL, which equals nothing in SQL.
    return texts.isEmpty() ? QStringLiteral("NULL") : texts.join(QLatin1Char(','));
}

// An entry's number as the workbook and the sorting want it: a number where the book's is plain
// digits that read back the same (no leading zero, exact in a spreadsheet), its text otherwise.
QVariant referenceValue(const QString &text)
{
    // A spreadsheet keeps 15 significant digits; a longer number would be altered there.
    static constexpr int kExactDigits = 15;
    // "1234" and "0" become numbers; "007", "12-A", an empty text and a 16-digit number stay text.
    const bool plain = !text.isEmpty() && text.size() <= kExactDigits
        && (text.size() == 1 || text.front() != QLatin1Char('0'))
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return plain ? QVariant::fromValue<qint64>(text.toLongLong()) : QVariant(text);
}

// Also the mark by which dropSingleAccount finds the column, so both column lists must use this
// constant.
const QString kAccountCaption = QStringLiteral("Conta");

// Loads the named statement and sets what both statements share; read() adds the dates and the
// other parameters before opening it.
std::unique_ptr<Query> statement(const QString &name, const AmountBreakdownKey &key)
{
    auto query = Query::forStatement(name);
    // A bound parameter holds one value, so a list of varying length is written into the text
    // instead.
    query->setSqlText(query->sqlText().replace(QStringLiteral("{{ID_FILIAIS}}"), branchList(key.branchIds)));
    query->paramByName(QStringLiteral("CODIGO_EMPRESA_MATRIZ"))
        .setAsInteger(DatabaseRoutines::headOfficeCompany(key.company));
    // Inverted, unlike the flags below: 0 is bound when inactiveAccounts is set, 1 when it is not.
    query->paramByName(QStringLiteral("CONTA_INATIVA")).setAsInteger(key.inactiveAccounts ? 0 : 1);
    QueryParam &prefix = query->paramByName(QStringLiteral("CLASSIFICACAO"));
    // The type is set by hand because without a prefix no value is assigned that could supply it.
    prefix.setDataType(DataType::String);
    if (key.classificationPrefix)
        prefix.setAsString(*key.classificationPrefix);
    else
        prefix.clear();
    query->paramByName(QStringLiteral("CONTA")).setAsString(key.account);
    query->paramByName(QStringLiteral("TODOS_NIVEIS")).setAsInteger(key.descendants ? 1 : 0);
    query->paramByName(QStringLiteral("NAO_RELACIONAR_MES_ATUAL"))
        .setAsInteger(key.blankCurrentMonth ? 1 : 0);
    return query;
}

} // namespace

std::int64_t AmountBreakdown::totalCents() const
{
    // Subtracts first and rounds once. Debits of 10.0049 and credits of 5.0051 leave 4.9998, so
    // 5.00; rounding each side first would give 10.00 - 5.01 = 4.99.
    return ExactAmount::centsOf(m_debitUnits - m_creditUnits);
}

QString AmountBreakdown::amountText(std::int64_t units)
{
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // 12345600 units are 1234.56, shown as "1.234,56".
    return brazil.toString(ExactAmount::currencyOf(units), 'f', 2);
}

QString AmountBreakdown::totalText() const
{
    const std::int64_t cents = totalCents();
    const QString amount = amountText(std::abs(m_debitUnits - m_creditUnits));
    // The letter follows the rounded cents, not the units: a difference of 30 units (0.003) prints
    // "0,00" with no D or C. The amount is taken without its sign, as the letter carries it.
    if (cents == 0)
        return amount;
    return amount + (cents > 0 ? QStringLiteral(" D") : QStringLiteral(" C"));
}

QString AmountBreakdown::summaryText() const
{
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    if (m_rows.empty())
        return QStringLiteral("Nenhuma linha compõe este valor.   Total: %1").arg(totalText());
    return QStringLiteral("%1 linha(s)   Débitos: %2   Créditos: %3   Total: %4")
        .arg(brazil.toString(qint64(m_rows.size())), amountText(m_debitUnits), amountText(m_creditUnits),
            totalText());
}

QString AmountBreakdown::displayText(int row, int column) const
{
    const QVariant &value = m_rows.at(std::size_t(row)).at(column);
    // Null means the line has no value there, such as the credit of a debit entry; it shows as
    // blank, not as "0,00".
    if (value.isNull())
        return QString();
    switch (m_columns.at(std::size_t(column)).kind) {
    case ColumnKind::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ColumnKind::Amount:
        return amountText(value.toLongLong());
    case ColumnKind::Number:
    case ColumnKind::Reference:
    case ColumnKind::Text:
        break;
    }
    // Numbers and references come out as plain digits, without thousands separators.
    return value.toString();
}

AmountBreakdown AmountBreakdown::read(const AmountBreakdownKey &key, const ProgressControl &progress)
{
    // Both kinds of lines need the first date, but only the entries use the last one, so a key for
    // daily totals may leave it invalid.
    if (!key.first.isValid() || (key.lines == AmountBreakdownKey::Lines::Entries && !key.last.isValid()))
        throw Error(QStringLiteral("Mês ou ano inválido."));
    AmountBreakdown result;
    std::unique_ptr<Query> query;
    if (key.lines == AmountBreakdownKey::Lines::DailyTotalsBefore) {
        query = statement(QStringLiteral("report_common/drilldown/DrillDailyTotals"), key);
        query->paramByName(QStringLiteral("DATA_SALDO")).setAsDate(key.first);
        result.m_title = QStringLiteral("Saldo da conta %1 no início de %2: totais diários anteriores")
                             .arg(key.account, monthText(key.first));
        // The order must be that of the statement's fields, since the loop reads them by position,
        // and debit and credit must stay the last two, in that order.
        result.m_columns = { { QStringLiteral("Data"), ColumnKind::Date },
            { QStringLiteral("Filial"), ColumnKind::Number }, { kAccountCaption, ColumnKind::Text },
            { QStringLiteral("Débito"), ColumnKind::Amount },
            { QStringLiteral("Crédito"), ColumnKind::Amount } };
    } else {
        query = statement(QStringLiteral("report_common/drilldown/DrillEntries"), key);
        query->paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(key.first);
        query->paramByName(QStringLiteral("DATA_FINAL")).setAsDate(key.last);
        query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(key.company);
        query->paramByName(QStringLiteral("SEM_MOVIMENTO"))
            .setAsString(key.skipZeroLines ? QStringLiteral("S") : QStringLiteral("N"));
        query->paramByName(QStringLiteral("DESC_ENCERRAMENTO_EXERCICIO"))
            .setAsInteger(key.ignoreClosingEntries ? 1 : 0);
        // Comparing the month alone would take January 2024 to January 2025 for one month.
        const bool oneMonth = key.first.year() == key.last.year() && key.first.month() == key.last.month();
        result.m_title = oneMonth
            ? QStringLiteral("Lançamentos da conta %1 em %2").arg(key.account, monthText(key.first))
            : QStringLiteral("Lançamentos da conta %1 de %2 a %3")
                  .arg(key.account, monthText(key.first), monthText(key.last));
        result.m_columns = { { QStringLiteral("Data"), ColumnKind::Date },
            { QStringLiteral("Lançamento"), ColumnKind::Reference },
            { QStringLiteral("Filial"), ColumnKind::Number }, { kAccountCaption, ColumnKind::Text },
            { QStringLiteral("Histórico"), ColumnKind::Text },
            { QStringLiteral("Débito"), ColumnKind::Amount },
            { QStringLiteral("Crédito"), ColumnKind::Amount } };
    }

    query->open();
    const int columnCount = static_cast<int>(result.m_columns.size());
    // With the 7 columns of the entries, debit is column 5 and credit 6; with the 5 of the daily
    // totals, 3 and 4.
    const int debit = columnCount - 2;
    for (; !query->eof(); query->next()) {
        QVariantList row;
        for (int column = 0; column < columnCount; ++column) {
            const FieldValue field = query->field(column);
            if (field.isNull()) {
                // A null keeps its place, so values stay aligned with the columns; a null amount
                // adds nothing to either sum.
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
            case ColumnKind::Reference:
                row << referenceValue(field.asString());
                break;
            case ColumnKind::Amount: {
                // An amount column that is not the debit is the credit, and the sum is picked
                // accordingly.
                const std::int64_t units
                    = addLine(column == debit ? result.m_debitUnits : result.m_creditUnits, field.asFloat(),
                        key.account);
                row << QVariant::fromValue<qint64>(units);
                break;
            }
            }
        }
        result.m_rows.push_back(std::move(row));
        // Counts the row just stored. A cancel leaves through an exception, and the partly filled
        // local result is discarded with it.
        progress.step(qint64(result.m_rows.size()));
    }
    // Has to wait until the rows are read, as the loop matches fields to columns by position. The
    // amounts stay the last two, since the account stands before them.
    result.dropSingleAccount();
    return result;
}

void AmountBreakdown::dropSingleAccount()
{
    const auto column = std::find_if(m_columns.begin(), m_columns.end(),
        [](const Column &candidate) { return candidate.caption == kAccountCaption; });
    if (column == m_columns.end() || m_rows.empty())
        return;
    // Taken before the erase, which invalidates the iterator.
    const int index = int(column - m_columns.begin());
    const QVariant &first = m_rows.front().at(index);
    if (!std::all_of(
            m_rows.begin(), m_rows.end(), [&](const QVariantList &row) { return row.at(index) == first; }))
        return;
    // Must come before the removal below: first refers to a value inside the first row. A single
    // row counts as one account too.
    m_account = first.toString();
    m_columns.erase(column);
    for (QVariantList &row : m_rows)
        row.removeAt(index);
}

} // namespace mc
