/*
 * Adds to an SQLite connection the functions and the table that total a chart of accounts. Chart
 * rows reach rollupChartStep one at a time and collect in one heap object; rollupChartFinal rolls
 * them up, leaves the result in the connection's ConnectionState and returns just its number.
 * ROLLED_UP takes that number as its argument, moves the result into its cursor and hands it out
 * row by row. TRIAL_SUMS and BALANCE_SUMS pack one account's figures into a blob that the step
 * copies back out, so both sides must agree on its size and order.
 */
#include "ChartRollupFunctions.h"

#include "AmountFunctions.h"
#include "ChartRollup.h"
#include "ExactAmount.h"
#include "FunctionError.h"
#include "FunctionRegistrar.h"
#include "SqlValue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace mc {

namespace {

// What one run of ROLLUP_CHART gathers. It has members with destructors, which SQLite would not
// run when it frees its aggregate memory, so that memory holds just a pointer to this object and
// rollupChartFinal deletes it.
struct RollupInput {
    ChartRollup chart;
    bool beginsWith = true;
    ChartRollup::Total total = ChartRollup::Total::OfMonths;
    QString baseDate;
    std::optional<std::int64_t> monthSumsNumber; // the SUM_BY_ACCOUNT_MONTH result read, if any
};

RollupInput *rollupInput(sqlite3_context *context, bool create)
{
    // SQLite zeroes this memory on the first call, so a null pointer inside it means that no input
    // was made yet. Asking for 0 bytes yields null when no step ran, which is how an empty chart
    // shows in rollupChartFinal.
    auto **input = static_cast<RollupInput **>(
        sqlite3_aggregate_context(context, create ? int(sizeof(RollupInput *)) : 0));
    if (!input)
        return nullptr;
    if (!*input && create)
        *input = new RollupInput;
    return *input;
}

void rollupChartStep(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    RollupInput *input = rollupInput(context, true);
    // Since the step asks for the memory to be created, null here can only mean that the
    // allocation failed.
    if (!input)
        return sqlite3_result_error_nomem(context);
    const std::string_view classification(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
        std::size_t(sqlite3_value_bytes(argv[0])));
    const std::int64_t code = sqlite3_value_int64(argv[1]);
    // Twelve month sums, or the months and the other figures, or the number of the month sums of
    // every account.
    ChartRollup::Figures sums {};
    bool hasSums = sqlite3_value_type(argv[2]) != SQLITE_NULL;
    if (sqlite3_value_type(argv[2]) == SQLITE_INTEGER) {
        const std::int64_t number = sqlite3_value_int64(argv[2]);
        const ChartRollup::MonthSumsByAccount *byAccount
            = FunctionRegistrar::state(context).monthSums(number);
        // A number that is no longer the connection's current one is an error. Treating it as null
        // would silently turn every account's sums into nothing.
        if (!byAccount)
            throw FunctionError(QStringLiteral("ROLLUP_CHART: somas por conta %1 inexistentes.").arg(number));
        input->monthSumsNumber = number;
        const auto found = byAccount->find(code);
        // An account absent from the map had no sums, so it goes to the chart as null, just like
        // an SQL null, and not as twelve zeros.
        hasSums = found != byAccount->end();
        if (hasSums)
            std::copy(found->second.begin(), found->second.end(), sums.begin());
    } else if (hasSums) {
        const int bytes = sqlite3_value_bytes(argv[2]);
        // With eight-byte sums the two accepted sizes are 96 bytes for the 12 months and 128 for
        // the 12 months and 4 figures. The shorter form leaves the last four entries at the 0 they
        // were initialised with.
        if (sqlite3_value_type(argv[2]) != SQLITE_BLOB
            || (bytes != int(sizeof(ChartRollup::MonthSums)) && bytes != int(sizeof sums)))
            throw FunctionError(
                QStringLiteral("ROLLUP_CHART: somas mensais inválidas na conta %1.").arg(code));
        std::memcpy(sums.data(), sqlite3_value_blob(argv[2]), std::size_t(bytes));
    }
    input->chart.add(classification, code, hasSums ? &sums : nullptr, sqlite3_value_int(argv[3]) != 0);
    // The scope and the total belong to the whole roll-up though they arrive with each row: the
    // last row decides the scope, while a single 0 in the seventh argument turns the total off for
    // good.
    input->beginsWith = sqlite3_value_int(argv[4]) != 0;
    if (argc > 6 && sqlite3_value_int(argv[6]) == 0)
        input->total = ChartRollup::Total::None;
    // The first base date that is not empty is kept, and later rows are not read for it.
    if (input->baseDate.isEmpty())
        input->baseDate = SqlValue::text(argv[5]).value_or(QString());
}

void rollupChartFinal(sqlite3_context *context)
{
    // Takes over the object made by the steps, so it is freed on return and also when the roll-up
    // throws.
    std::unique_ptr<RollupInput> input(rollupInput(context, false));
    ChartRollup::Result rolled;
    if (input) {
        rolled = input->chart.rollUp(
            input->beginsWith ? ChartRollup::Scope::BeginsWith : ChartRollup::Scope::SameClassification,
            input->baseDate, input->total);
        // The steps looked the sums up row by row, so they can be released only now that the last
        // row is in.
        if (input->monthSumsNumber)
            FunctionRegistrar::state(context).dropMonthSums(*input->monthSumsNumber);
    }
    // An empty chart stores an empty result too, so ROLLED_UP still gets a valid number and
    // returns no rows instead of an error.
    sqlite3_result_int64(context, FunctionRegistrar::state(context).storeRollup(std::move(rolled)));
}

// Example in ten-thousandths: opening 1000.00, debits 200.00 and credits 50.00 become 10000000,
// 2000000 and -500000, which add up to 11500000, a closing balance of 1150.00.
void trialSums(sqlite3_context *context, int, sqlite3_value **argv)
{
    ChartRollup::MonthSums sums {};
    for (std::size_t i = 0; i < 3; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        // Reals and texts are refused, not converted, because a rounded sum would break the exact
        // arithmetic.
        if (sqlite3_value_type(argv[i]) != SQLITE_INTEGER)
            throw FunctionError(QStringLiteral("TRIAL_SUMS: soma inválida na conta %1.")
                                    .arg(SqlValue::text(argv[3]).value_or(QString())));
        sums[i] = sqlite3_value_int64(argv[i]);
    }
    // The credits go in negated, so that the roll-up's total is the closing balance.
    if (!ExactAmount::inRange(sums[2]))
        throw FunctionError(AmountFunctions::beyondRangeMessage(
            SqlValue::text(argv[3]).value_or(QString()), SqlValue::text(argv[4]).value_or(QString())));
    // The range check above has to come first: negating the smallest 64-bit integer would
    // overflow.
    sums[2] = -sums[2];
    sqlite3_result_blob(context, sums.data(), int(sizeof sums), SQLITE_TRANSIENT);
}

// An integer sum of ten-thousandths; null counts as 0.
std::int64_t unitsArgument(sqlite3_value *value, const char *function, sqlite3_value *account)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return 0;
    if (sqlite3_value_type(value) != SQLITE_INTEGER)
        throw FunctionError(QStringLiteral("%1: soma inválida na conta %2.")
                                .arg(QLatin1String(function), SqlValue::text(account).value_or(QString())));
    return sqlite3_value_int64(value);
}

// Example in whole amounts: an opening balance of 100 with debits 30 and credits 50 gives a
// movement of -20 and a closing balance of 80, stored after the twelve months as 30, 50, -20, 80.
void balanceSums(sqlite3_context *context, int, sqlite3_value **argv)
{
    ChartRollup::Figures sums {};
    if (sqlite3_value_type(argv[0]) != SQLITE_BLOB
        || sqlite3_value_bytes(argv[0]) != int(sizeof(ChartRollup::MonthSums)))
        throw FunctionError(QStringLiteral("BALANCE_SUMS: saldos mensais inválidos na conta %1.")
                                .arg(SqlValue::text(argv[3]).value_or(QString())));
    std::memcpy(sums.data(), sqlite3_value_blob(argv[0]), sizeof(ChartRollup::MonthSums));
    const std::int64_t debits = unitsArgument(argv[1], "BALANCE_SUMS", argv[3]);
    const std::int64_t credits = unitsArgument(argv[2], "BALANCE_SUMS", argv[3]);
    std::int64_t movement = debits;
    // Entry 0 is the base month; higher entries go back in time.
    std::int64_t closing = sums[0];
    // The order matters: credits must be in range before they are negated, and movement must hold
    // the difference before it is added to closing. Each add changes its first argument in place,
    // and the first failure ends the chain.
    if (!ExactAmount::inRange(debits) || !ExactAmount::inRange(credits)
        || !ExactAmount::add(movement, -credits) || !ExactAmount::add(closing, movement))
        throw FunctionError(AmountFunctions::beyondRangeMessage(
            SqlValue::text(argv[3]).value_or(QString()), SqlValue::text(argv[4]).value_or(QString())));
    sums[ChartRollup::months] = debits;
    sums[ChartRollup::months + 1] = credits;
    sums[ChartRollup::months + 2] = movement;
    sums[ChartRollup::months + 3] = closing;
    sqlite3_result_blob(context, sums.data(), int(sizeof sums), SQLITE_TRANSIENT);
}

// ROLLED_UP: an eponymous table whose one argument (the hidden column ROLAGEM) names the result.
enum Column {
    Code,
    Classification,
    FirstMonth,
    Total = FirstMonth + int(ChartRollup::months),
    FirstFigure,
    Token = FirstFigure + int(ChartRollup::figures - ChartRollup::months)
};

constexpr const char *kSchema
    = "CREATE TABLE x(CODIGO INTEGER, CLASSIFICACAO TEXT, MES_11 REAL, MES_10 REAL, "
      "MES_9 REAL, MES_8 REAL, MES_7 REAL, MES_6 REAL, MES_5 REAL, MES_4 REAL, MES_3 REAL, "
      "MES_2 REAL, MES_1 REAL, MES_ATUAL REAL, VALOR_TOTAL REAL, FIGURA_1 REAL, FIGURA_2 REAL, "
      "FIGURA_3 REAL, FIGURA_4 REAL, ROLAGEM HIDDEN)";

// SQLite sees only the base member and hands its address back, so base must stay first for the
// casts in the callbacks to reach the whole object. The same holds for RolledCursor.
struct RolledTable {
    sqlite3_vtab base {};
    std::shared_ptr<ConnectionState> state;
};

// One scan over a result. The cursor owns the rows once rolledFilter has taken them, so they
// outlive their place in ConnectionState.
struct RolledCursor {
    sqlite3_vtab_cursor base {};
    ChartRollup::Result result;
    std::optional<std::int64_t> token; // the result the rows came from
    std::size_t row = 0;
    // The current row's months and other figures, rounded to the cent; each is read several times.
    std::array<double, ChartRollup::figures> amounts {};
    double total = 0;

    // Must run after each change of row, because rolledColumn reads amounts and total without
    // computing them. Past the last row it leaves the old values, which are not read at the end of
    // the scan.
    void round()
    {
        if (row >= result.rows.size())
            return;
        const ChartRollup::Rolled &current = result.rows[row];
        for (std::size_t k = 0; k < ChartRollup::figures; ++k)
            amounts[k] = ExactAmount::currencyOf(current.sums[k]);
        total = current.total ? ExactAmount::currencyOf(*current.total) : 0;
    }
};

int rolledConnect(sqlite3 *db, void *clientData, int, const char *const *, sqlite3_vtab **table, char **)
{
    const int status = sqlite3_declare_vtab(db, kSchema);
    if (status != SQLITE_OK)
        return status;
    auto *rolled = new RolledTable;
    // Copies the shared pointer, so the state lives at least as long as the table does.
    rolled->state = *static_cast<std::shared_ptr<ConnectionState> *>(clientData);
    *table = &rolled->base;
    return SQLITE_OK;
}

int rolledDisconnect(sqlite3_vtab *table)
{
    delete reinterpret_cast<RolledTable *>(table);
    return SQLITE_OK;
}

// Accepts only plans that supply the result's number, since there are no rows to give without it.
int rolledBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    bool token = false;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        if (constraint.iColumn == Token && constraint.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            // The number depends on a table that this plan would read later. Refusing the plan
            // makes SQLite try another join order.
            if (!constraint.usable)
                return SQLITE_CONSTRAINT;
            info->aConstraintUsage[i].argvIndex = 1;
            // SQLite must not check the condition again: rolledColumn returns null for the hidden
            // column, so a second comparison would reject the rows.
            info->aConstraintUsage[i].omit = 1;
            token = true;
        }
    }
    if (!token)
        return SQLITE_CONSTRAINT;
    // The rows come in classification order, then by code.
    const bool ordered = info->nOrderBy >= 1 && info->nOrderBy <= 2
        && info->aOrderBy[0].iColumn == Classification && !info->aOrderBy[0].desc
        && (info->nOrderBy == 1 || (info->aOrderBy[1].iColumn == Code && !info->aOrderBy[1].desc));
    // Only an ascending order by classification, alone or followed by code, matches the stored
    // order. For others, such as a descending one, SQLite sorts the rows itself.
    info->orderByConsumed = ordered ? 1 : 0;
    info->estimatedCost = 1000;
    return SQLITE_OK;
}

int rolledOpen(sqlite3_vtab *, sqlite3_vtab_cursor **cursor)
{
    *cursor = &(new RolledCursor)->base;
    return SQLITE_OK;
}

int rolledClose(sqlite3_vtab_cursor *cursor)
{
    delete reinterpret_cast<RolledCursor *>(cursor);
    return SQLITE_OK;
}

// Starts a scan, possibly again on the same cursor, as happens when the table is the inner side of
// a join.
int rolledFilter(sqlite3_vtab_cursor *cursor, int, const char *, int argc, sqlite3_value **argv)
{
    auto *rolled = reinterpret_cast<RolledCursor *>(cursor);
    auto *table = reinterpret_cast<RolledTable *>(cursor->pVtab);
    rolled->row = 0;
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        rolled->result = {};
        rolled->token.reset();
        return SQLITE_OK;
    }
    const std::int64_t token = sqlite3_value_int64(argv[0]);
    // Taking works once per number. A repeated scan finds nothing to take but still holds the rows
    // under the same token, so it just starts again at row 0; only a different number is an error.
    if (auto result = table->state->takeRollup(token)) {
        rolled->result = std::move(*result);
        rolled->token = token;
    } else if (rolled->token != token) {
        // SQLite frees this message with its own allocator, so the old one is released and the new
        // one made with sqlite3_mprintf.
        sqlite3_free(table->base.zErrMsg);
        table->base.zErrMsg
            = sqlite3_mprintf("ROLLED_UP: resultado %lld inexistente", static_cast<long long>(token));
        return SQLITE_ERROR;
    }
    rolled->round();
    return SQLITE_OK;
}

int rolledNext(sqlite3_vtab_cursor *cursor)
{
    auto *rolled = reinterpret_cast<RolledCursor *>(cursor);
    ++rolled->row;
    rolled->round();
    return SQLITE_OK;
}

int rolledEof(sqlite3_vtab_cursor *cursor)
{
    const auto *rolled = reinterpret_cast<RolledCursor *>(cursor);
    return rolled->row >= rolled->result.rows.size();
}

int rolledColumn(sqlite3_vtab_cursor *cursor, sqlite3_context *context, int column)
{
    const auto *rolled = reinterpret_cast<RolledCursor *>(cursor);
    const ChartRollup::Rolled &row = rolled->result.rows[rolled->row];
    if (column == Code) {
        sqlite3_result_int64(context, row.code);
    } else if (column == Classification) {
        const std::string_view classification = rolled->result.classification(row);
        sqlite3_result_text(context, classification.data(), int(classification.size()), SQLITE_TRANSIENT);
    } else if (column >= FirstMonth && column < Total) {
        // The columns run from the first month (MES_11) to the base month (MES_ATUAL).
        sqlite3_result_double(
            context, rolled->amounts[ChartRollup::months - 1 - std::size_t(column - FirstMonth)]);
    } else if (column == Total && row.total) {
        sqlite3_result_double(context, rolled->total);
    } else if (column >= FirstFigure && column < Token) {
        sqlite3_result_double(
            context, rolled->amounts[ChartRollup::months + std::size_t(column - FirstFigure)]);
    } else {
        // Reached by the hidden column and by VALOR_TOTAL when the roll-up made no total.
        sqlite3_result_null(context);
    }
    return SQLITE_OK;
}

int rolledRowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *rowid)
{
    *rowid = sqlite3_int64(reinterpret_cast<RolledCursor *>(cursor)->row);
    return SQLITE_OK;
}

// With no xCreate the table is eponymous-only, usable by name without CREATE VIRTUAL TABLE, and
// with no xUpdate it is read-only.
sqlite3_module rolledModule()
{
    sqlite3_module module {};
    module.xConnect = rolledConnect;
    module.xBestIndex = rolledBestIndex;
    module.xDisconnect = rolledDisconnect;
    module.xOpen = rolledOpen;
    module.xClose = rolledClose;
    module.xFilter = rolledFilter;
    module.xNext = rolledNext;
    module.xEof = rolledEof;
    module.xColumn = rolledColumn;
    module.xRowid = rolledRowid;
    return module;
}

// SQLite keeps the pointer it is given and does not copy the module, so this must outlive the
// connections that use it.
const sqlite3_module kRolledModule = rolledModule();

} // namespace

void ChartRollupFunctions::registerOn(FunctionRegistrar &registrar)
{
    // Both argument counts share one step, which looks at argc before it reads the optional
    // seventh argument.
    registrar.addAggregate<rollupChartStep, rollupChartFinal>("ROLLUP_CHART", 6);
    registrar.addAggregate<rollupChartStep, rollupChartFinal>("ROLLUP_CHART", 7);
    registrar.addModule("ROLLED_UP", &kRolledModule);
    registrar.add<trialSums>("TRIAL_SUMS", 5, FunctionRegistrar::Kind::Deterministic);
    registrar.add<balanceSums>("BALANCE_SUMS", 5, FunctionRegistrar::Kind::Deterministic);
}

} // namespace mc
