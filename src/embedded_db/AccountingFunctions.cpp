#include "AccountingFunctions.h"

#include "AmountFunctions.h"
#include "ChartRollup.h"
#include "DateValue.h"
#include "ExactAmount.h"
#include "FunctionError.h"
#include "FunctionRegistrar.h"
#include "SqlValue.h"
#include "SqliteStatement.h"

#include <QStringList>
#include <array>

namespace mc {

namespace {

using Kind = FunctionRegistrar::Kind;

// Level of a dotted classification: the number of its parts ("1" is 1, "1.1.01" is 3).
void nivel(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto classification = SqlValue::text(argv[0]);
    if (!classification)
        return sqlite3_result_null(context);
    sqlite3_result_int64(context, classification->count(QLatin1Char('.')) + 1);
}

// 1 when another account of the same company sits below this one in the chart, else 0 (also for
// an account code that is not in the chart).
void possuiFilhos(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto account = SqlValue::integer(argv[0], "POSSUI_FILHOS");
    if (!account)
        return sqlite3_result_null(context);
    const auto hasChildren = FunctionRegistrar::state(context).accountTree().hasChildren(*account);
    sqlite3_result_int(context, hasChildren.value_or(false) ? 1 : 0);
}

// Balance of one account and one branch strictly before a date, debit positive, in exact
// ten-thousandths. The branch argument is the branch identifier plus one (1 is the head office).
// Called once per reported account and branch, so it reads an in-memory index of SALDO_CONTA
// instead of running a query. nullopt when an argument is null.
std::optional<std::int64_t> balanceUnits(sqlite3_context *context, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL
        || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return std::nullopt;
    const auto account = SqlValue::integer(argv[0], "SALDO_ANTERIOR");
    const auto branchPlusOne = SqlValue::integer(argv[2], "SALDO_ANTERIOR");
    const auto *dateText = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int day = DateValue::dayKey(QByteArrayView(dateText, sqlite3_value_bytes(argv[1])));
    if (!account || !branchPlusOne)
        return std::nullopt;
    if (day < 0)
        throw FunctionError(
            QStringLiteral("SALDO_ANTERIOR: data inválida: '%1'").arg(QString::fromUtf8(dateText)));
    return FunctionRegistrar::state(context).balances().balanceBefore(*account, *branchPlusOne - 1, day);
}

// The contract's function: the balance rounded to the cent; the last three arguments are
// accepted and ignored.
void saldoAnterior(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto units = balanceUnits(context, argv);
    if (!units)
        return sqlite3_result_null(context);
    sqlite3_result_double(context, ExactAmount::currencyOf(*units));
}

// The same balance unrounded, for the report texts that add balances up before rounding.
void saldoAnteriorUnits(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto units = balanceUnits(context, argv);
    if (!units)
        return sqlite3_result_null(context);
    sqlite3_result_int64(context, *units);
}

// BALANCES_BY_MONTH(account, base_date, branch_plus_one): aggregate over the listed branches of
// one account; twelve balances in exact ten-thousandths as one blob (the shape
// BALANCE_SUMS reads), [k] the balance before ADD_MONTHS(base_date, -k) over every branch given. No branch
// gives twelve zeros.
using MonthSums = ChartRollup::MonthSums;

// The day keys of the twelve month dates; a report asks with one base date for every account.
const std::array<int, ChartRollup::months> &monthDays(sqlite3_value *baseDate)
{
    thread_local QByteArray lastText;
    thread_local std::array<int, ChartRollup::months> days {};
    const QByteArrayView text(
        reinterpret_cast<const char *>(sqlite3_value_text(baseDate)), sqlite3_value_bytes(baseDate));
    if (text == QByteArrayView(lastText) && !lastText.isNull())
        return days;
    const auto base = DateValue::parse(text);
    if (!base)
        throw FunctionError(
            QStringLiteral("BALANCES_BY_MONTH: data inválida: '%1'").arg(QString::fromUtf8(text)));
    for (std::size_t k = 0; k < ChartRollup::months; ++k) {
        const QDate date = base->addMonths(-int(k)).date();
        days[k] = date.year() * 10000 + date.month() * 100 + date.day();
    }
    lastText = text.toByteArray();
    return days;
}

void balancesByMonthStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    auto *sums = static_cast<MonthSums *>(sqlite3_aggregate_context(context, sizeof(MonthSums)));
    if (!sums)
        return sqlite3_result_error_nomem(context);
    const auto account = SqlValue::integer(argv[0], "BALANCES_BY_MONTH");
    const auto branchPlusOne = SqlValue::integer(argv[2], "BALANCES_BY_MONTH");
    if (!account || !branchPlusOne || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    const auto &days = monthDays(argv[1]);
    const BalanceIndex &balances = FunctionRegistrar::state(context).balances();
    for (std::size_t k = 0; k < ChartRollup::months; ++k) {
        if (!ExactAmount::add((*sums)[k], balances.balanceBefore(*account, *branchPlusOne - 1, days[k])))
            throw FunctionError(AmountFunctions::beyondRangeMessage(QString::number(*account),
                QString::asprintf("%04d-%02d-%02d", days[k] / 10000, days[k] / 100 % 100, days[k] % 100)));
    }
}

void balancesByMonthFinal(sqlite3_context *context)
{
    const auto *sums = static_cast<MonthSums *>(sqlite3_aggregate_context(context, 0));
    const MonthSums none {};
    sqlite3_result_blob(context, sums ? sums->data() : none.data(), int(sizeof(MonthSums)), SQLITE_TRANSIENT);
}

// Days whose closing was released and not yet reprocessed for a company, from a date onwards, as
// one text "dd/mm/yyyy, dd/mm/yyyy"; null when there are none.
void verificaLiberacao(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto company = SqlValue::integer(argv[0], "VERIFICA_LIBERACAO");
    const auto from = SqlValue::date(argv[1], "VERIFICA_LIBERACAO");
    if (!company || !from)
        return sqlite3_result_null(context);
    SqliteStatement select(FunctionRegistrar::state(context).db(),
        "SELECT DISTINCT DATA FROM LIBERACAO_FECHAMENTO WHERE CODIGO_EMPRESA = ?1 "
        "AND substr(DATA, 1, 10) >= ?2 AND REPROCESSADO = 0 ORDER BY DATA");
    select.bindInt(1, *company);
    select.bindText(2, from->truncated().toText());
    QStringList days;
    while (select.step()) {
        const auto day = DateValue::parse(QByteArrayView(select.rawTextAt(0)));
        if (!day)
            throw FunctionError(
                QStringLiteral("LIBERACAO_FECHAMENTO contém uma data inválida: '%1'").arg(select.textAt(0)));
        days << day->date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    days.removeDuplicates();
    SqlValue::setText(
        context, days.isEmpty() ? std::nullopt : std::optional(days.join(QStringLiteral(", "))));
}

} // namespace

void AccountingFunctions::registerOn(FunctionRegistrar &registrar)
{
    registrar.add<nivel>("NIVEL", 1, Kind::Deterministic);
    registrar.add<possuiFilhos>("POSSUI_FILHOS", 1, Kind::Volatile);
    registrar.add<saldoAnterior>("SALDO_ANTERIOR", 6, Kind::Volatile);
    registrar.add<saldoAnteriorUnits>("SALDO_ANTERIOR_UNITS", 3, Kind::Volatile);
    registrar.addAggregate<balancesByMonthStep, balancesByMonthFinal>("BALANCES_BY_MONTH", 3);
    registrar.add<verificaLiberacao>("VERIFICA_LIBERACAO", 2, Kind::Volatile);
}

} // namespace mc
