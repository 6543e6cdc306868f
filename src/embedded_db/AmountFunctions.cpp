/*
 * SQL functions that add amounts as exact integers of ten-thousandths, and stop with a Portuguese
 * message when a value is not numeric or leaves the exact range. The step functions turn a row
 * into units and add them with a check, keeping their state in SQLite's aggregate context, and the
 * final functions hand out the result. Rounding is a separate function, so partial sums can be
 * added up before it.
 */
#include "AmountFunctions.h"

#include "ChartRollup.h"
#include "DateValue.h"
#include "ExactAmount.h"
#include "FunctionError.h"
#include "FunctionRegistrar.h"

#include <algorithm>
#include <memory>

namespace mc {

namespace {

QString textOf(sqlite3_value *value)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return QStringLiteral("(nulo)");
    // The text is fetched before its length, because the fetch may convert the value and so change
    // its byte count.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// "na conta 12 em 05/06/2024".
QString place(const QString &account, const QString &dateText)
{
    // A date that does not parse is shown as it came, so the message still points at the row.
    const auto parsed = DateValue::parse(QByteArrayView(dateText.toUtf8()));
    return QStringLiteral("na conta %1 em %2")
        .arg(account, parsed ? parsed->date().toString(QStringLiteral("dd/MM/yyyy")) : dateText);
}

// The same from the account and date arguments.
QString place(sqlite3_value *account, sqlite3_value *date)
{
    return place(textOf(account), textOf(date));
}

QString beyondRangeText(const char *what, const QString &where)
{
    return QStringLiteral("%1 fora da faixa exata de ±%2 %3.")
        .arg(QString::fromUtf8(what), ExactAmount::limitText(), where);
}

[[noreturn]] void beyondRange(const char *what, const QString &where)
{
    throw FunctionError(beyondRangeText(what, where));
}

// Expects the account in argv[1] and the date in argv[2], the order its callers share.
[[noreturn]] void beyondRange(const char *what, sqlite3_value **argv)
{
    beyondRange(what, place(argv[1], argv[2]));
}

void addTo(std::int64_t &sum, std::int64_t units, sqlite3_value **argv)
{
    if (!ExactAmount::add(sum, units))
        beyondRange("Soma de valores", argv);
}

// An amount in currency units as ten-thousandths; nullopt for null.
std::optional<std::int64_t> amountUnits(sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER: {
        std::int64_t units = 0;
        // Overflow is tested before the range, since a wrapped product could fall inside it. An
        // integer 5 becomes 50000 units.
        if (__builtin_mul_overflow(sqlite3_value_int64(argv[0]), ExactAmount::unitsPerCurrency, &units)
            || !ExactAmount::inRange(units))
            beyondRange("Valor", argv);
        return units;
    }
    case SQLITE_FLOAT: {
        const auto units = ExactAmount::unitsOf(sqlite3_value_double(argv[0]));
        if (!units)
            beyondRange("Valor", argv);
        return units;
    }
    default:
        throw FunctionError(
            QStringLiteral("Valor não numérico %1: '%2'.").arg(place(argv[1], argv[2]), textOf(argv[0])));
    }
}

// Takes values already in units, so 50000 stays 50000; a float is refused just as text is.
std::optional<std::int64_t> integerUnits(sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(argv[0]);
    default:
        throw FunctionError(QStringLiteral("Soma de valores inválida %1: '%2'.")
                                .arg(place(argv[1], argv[2]), textOf(argv[0])));
    }
}

template <std::optional<std::int64_t> (*Read)(sqlite3_value **)>
void sumStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto units = Read(argv);
    if (!units)
        return;
    // SQLite zeroes this memory on the first call for a group, so the sum starts at 0 without
    // being set.
    auto *sum = static_cast<std::int64_t *>(sqlite3_aggregate_context(context, sizeof(std::int64_t)));
    if (!sum)
        return sqlite3_result_error_nomem(context);
    addTo(*sum, *units, argv);
}

void sumFinal(sqlite3_context *context)
{
    // A size of 0 asks for existing state without allocating. A group with no rows or only nulls
    // has none and totals 0, where SQL's SUM would give null.
    const auto *sum = static_cast<std::int64_t *>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int64(context, sum ? *sum : 0);
}

void roundUnits(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto units = integerUnits(argv);
    if (!units)
        return sqlite3_result_null(context);
    if (!ExactAmount::inRange(*units))
        beyondRange("Soma de valores", argv);
    sqlite3_result_double(context, ExactAmount::currencyOf(*units));
}

// The month k of an entry line, as the lines' own texts give it: the two characters of the month
// of each ISO date read as an integer the way CAST does (leading digits, 0 for none), then
// (base month - line month + 12) % 12.
int monthOfDate(sqlite3_value *date)
{
    // In 2024-06-05 the month is at bytes 5 and 6, giving 6; a text of five bytes or fewer gives
    // 0.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(date));
    const int bytes = sqlite3_value_bytes(date);
    if (!text || bytes <= 5)
        return 0;
    const char *digit = text + 5;
    const char *end = text + std::min(bytes, 7);
    while (digit < end && *digit == ' ')
        ++digit;
    const bool negative = digit < end && *digit == '-';
    if (digit < end && (*digit == '-' || *digit == '+'))
        ++digit;
    int month = 0;
    for (; digit < end && *digit >= '0' && *digit <= '9'; ++digit)
        month = month * 10 + (*digit - '0');
    return negative ? -month : month;
}

struct MonthSumsState {
    ChartRollup::MonthSumsByAccount byAccount;
    // Taken from the first row that has an account; the base date of later rows is not read.
    std::optional<int> baseMonth;
};

// SQLite frees only the pointer slot, so the object behind it lives until the final function
// deletes it. With create false, null means that no state was made.
MonthSumsState *monthSumsState(sqlite3_context *context, bool create)
{
    auto **state = static_cast<MonthSumsState **>(
        sqlite3_aggregate_context(context, create ? int(sizeof(MonthSumsState *)) : 0));
    if (!state)
        return nullptr;
    if (!*state && create)
        *state = new MonthSumsState;
    return *state;
}

// One pass over the lines, summed into a hash of accounts: no sorting of the lines by account.
void sumByAccountMonthStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    MonthSumsState *state = monthSumsState(context, true);
    if (!state)
        return sqlite3_result_error_nomem(context);
    if (!state->baseMonth)
        state->baseMonth = monthOfDate(argv[3]);
    // An account with lines is listed even when its amounts are null.
    ChartRollup::MonthSums &sums = state->byAccount[sqlite3_value_int64(argv[1])];
    const auto units = amountUnits(argv);
    if (!units)
        return;
    // Base month 3 and line month 12 give (3 - 12 + 12) % 12 = 3, three months back. Line month 14
    // with base month 1 gives -1, which must be refused before it becomes an array index. The year
    // plays no part.
    const int k = (*state->baseMonth - monthOfDate(argv[2]) + 12) % 12;
    if (k < 0)
        throw FunctionError(
            QStringLiteral("Mês fora dos doze do relatório %1: %2.").arg(place(argv[1], argv[2])).arg(k));
    addTo(sums[std::size_t(k)], *units, argv);
}

void sumByAccountMonthFinal(sqlite3_context *context)
{
    // Takes ownership, so the state is deleted on return even if storing throws. The query
    // receives the integer that storeMonthSums returns, not the sums; without state an empty set
    // is stored.
    std::unique_ptr<MonthSumsState> state(monthSumsState(context, false));
    sqlite3_result_int64(context,
        FunctionRegistrar::state(context).storeMonthSums(
            state ? std::move(state->byAccount) : ChartRollup::MonthSumsByAccount()));
}

// Evaluating it at all raises the error, so a query must reach it only for a bad value.
void notANumber(sqlite3_context *, int, sqlite3_value **argv)
{
    throw FunctionError(QStringLiteral("%1 não é um número na linha de %2 %3: '%4'.")
                            .arg(textOf(argv[0]), textOf(argv[1]), textOf(argv[2]), textOf(argv[3])));
}

} // namespace

QString AmountFunctions::beyondRangeMessage(const QString &account, const QString &date)
{
    return beyondRangeText("Soma de valores", place(account, date));
}

void AmountFunctions::registerOn(FunctionRegistrar &registrar)
{
    registrar.addAggregate<sumStep<amountUnits>, sumFinal>("SUM_AMOUNTS", 3);
    registrar.addAggregate<sumStep<integerUnits>, sumFinal>("SUM_UNITS", 3);
    registrar.add<roundUnits>("ROUND_UNITS", 3, FunctionRegistrar::Kind::Deterministic);
    registrar.addAggregate<sumByAccountMonthStep, sumByAccountMonthFinal>("SUM_BY_ACCOUNT_MONTH", 4);
    registrar.add<notANumber>("NOT_A_NUMBER", 4, FunctionRegistrar::Kind::Volatile);
}

} // namespace mc
