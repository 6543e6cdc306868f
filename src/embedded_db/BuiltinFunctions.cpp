/*
 * Computes Oracle-style date, text and choice functions for SQL statements run by SQLite. Each
 * handler takes its arguments from argv, through SqlValue or the sqlite3_value calls, and sets one
 * result on the context; arguments it refuses raise a FunctionError. The handlers share no state
 * of their own, and registerOn ties each to its SQL name and argument count. The date handlers
 * pass the work to DateValue and the text ones mostly to OracleText, while DECODE, NVL and the
 * quick path of RPAD_ORA are worked out here.
 */
#include "BuiltinFunctions.h"

#include "EmbeddedDatabase.h"
#include "FunctionError.h"
#include "FunctionRegistrar.h"
#include "OracleText.h"
#include "SqlValue.h"

#include <cstring>
#include <string>
#include <string_view>

namespace mc {

namespace {

using Kind = FunctionRegistrar::Kind;

// A null date or a null month count gives null; a negative count goes back in time.
void addMonths(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto date = SqlValue::date(argv[0], "ADD_MONTHS");
    const auto months = SqlValue::integer(argv[1], "ADD_MONTHS");
    if (!date || !months)
        return sqlite3_result_null(context);
    // Checked while the count is still 64 bits wide, because the narrowing to int below could turn
    // a huge count into a small one. The bound is ten thousand years either way.
    if (*months > 120000 || *months < -120000)
        throw FunctionError(
            QStringLiteral("ADD_MONTHS: quantidade de meses fora do limite: %1").arg(*months));
    SqlValue::setText(context, date->addMonths(int(*months)).toText());
}

void lastDay(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto date = SqlValue::date(argv[0], "LAST_DAY");
    if (!date)
        return sqlite3_result_null(context);
    SqlValue::setText(context, date->lastDay().toText());
}

// A null date gives null; otherwise the time of day is dropped and the plain date remains.
void truncDate(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto date = SqlValue::date(argv[0], "TRUNC_DATE");
    if (!date)
        return sqlite3_result_null(context);
    SqlValue::setText(context, date->truncated().toText());
}

// Day-first text ('dd/mm/yyyy', 'd/m/yyyy', optionally with a time) to ISO; a time of midnight is
// dropped so that the value compares equal to plain dates. ISO input is accepted as it stands.
void toDateDmy(sqlite3_context *context, int, sqlite3_value **argv)
{
    auto date = SqlValue::date(argv[0], "TO_DATE_DMY");
    if (!date)
        return sqlite3_result_null(context);
    // '05/06/2024 00:00:00' becomes the plain date 2024-06-05, while a value at 10:30 keeps its
    // time.
    if (date->hasTime() && date->secondsOfDay() == 0)
        date = date->truncated();
    SqlValue::setText(context, date->toText());
}

void toChar09(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto number = SqlValue::number(argv[0], "TO_CHAR_09");
    if (!number)
        return sqlite3_result_null(context);
    SqlValue::setText(context, OracleText::toChar09(*number));
}

// Only the month number of the date, 1 to 12, chooses the name; the day, year and time have no
// effect.
void toCharMonthPt(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto date = SqlValue::date(argv[0], "TO_CHAR_MONTH_PT");
    if (!date)
        return sqlite3_result_null(context);
    SqlValue::setText(context, OracleText::monthNamePt(date->date().month()));
}

void toCharMonPt(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto date = SqlValue::date(argv[0], "TO_CHAR_MON_PT");
    if (!date)
        return sqlite3_result_null(context);
    SqlValue::setText(context, OracleText::monthAbbreviationPt(date->date().month()));
}

// Gives a two-digit month and a four-digit year, so 2024-06-05 becomes '06/2024'.
void toCharMmYyyy(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto date = SqlValue::date(argv[0], "TO_CHAR_MMYYYY");
    if (!date)
        return sqlite3_result_null(context);
    SqlValue::setText(context, date->date().toString(QStringLiteral("MM/yyyy")));
}

void initCap(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto text = SqlValue::text(argv[0]);
    if (!text)
        return sqlite3_result_null(context);
    SqlValue::setText(context, OracleText::initCap(*text));
}

// An ASCII text, as bytes; empty for any other value (and for an empty text).
std::string_view asciiText(sqlite3_value *value)
{
    // The type is tested first because sqlite3_value_text would convert a number to text. The view
    // returned points into SQLite's own buffer and must not outlive the call of the handler.
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return {};
    const std::string_view text(
        reinterpret_cast<const char *>(sqlite3_value_text(value)), std::size_t(sqlite3_value_bytes(value)));
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative, so without the cast they would
        // pass as ASCII. Such bytes belong to longer UTF-8 characters, for which bytes and
        // characters no longer count the same.
        if (static_cast<unsigned char>(c) >= 0x80)
            return {};
    }
    return text;
}

// RPAD_ORA over ASCII text and pad, as the reports indent their descriptions: characters are bytes,
// so the result is made without converting the texts. False when the arguments need the general way.
bool asciiRpad(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const std::string_view text = asciiText(argv[0]);
    const std::string_view pad = argc > 2 ? asciiText(argv[2]) : std::string_view(" ");
    // An empty view may also stand for a null, a number or a non-ASCII text, so rpad has to decide
    // those cases. An empty pad must not go on, since the filling loop below would never end.
    if (text.empty() || pad.empty() || sqlite3_value_type(argv[1]) != SQLITE_INTEGER)
        return false;
    const std::int64_t length = sqlite3_value_int64(argv[1]);
    // Lengths below 1 are left to OracleText::rpad, and those above the limit to the error in
    // rpad.
    if (length < 1 || length > 1000000)
        return false;
    // A text longer than the length is cut: 'abc' to length 2 gives 'ab'.
    std::string result(text.substr(0, std::size_t(length)));
    // The last piece of the pad is cut to fit: 'ab' to length 7 with 'xyz' grows to 'abxyz' and
    // then to 'abxyzxy'.
    while (result.size() < std::size_t(length))
        result += pad.substr(0, std::size_t(length) - result.size());
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because result is destroyed on
    // return.
    sqlite3_result_text(context, result.data(), int(result.size()), SQLITE_TRANSIENT);
    return true;
}

// Tries the byte-wise path first and converts to QString only when that path declines. The pad is
// a single space when the third argument is absent, but a pad given as null makes the result null.
void rpad(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (asciiRpad(context, argc, argv))
        return;
    const auto text = SqlValue::text(argv[0]);
    const auto length = SqlValue::integer(argv[1], "RPAD_ORA");
    const auto pad = argc > 2 ? SqlValue::text(argv[2]) : std::optional<QString>(QStringLiteral(" "));
    if (!text || !length || !pad)
        return sqlite3_result_null(context);
    // Keeps a mistaken length from building an enormous text. Only the upper bound is checked
    // here.
    if (*length > 1000000)
        throw FunctionError(QStringLiteral("RPAD_ORA: comprimento fora do limite: %1").arg(*length));
    SqlValue::setText(context, OracleText::rpad(*text, *length, *pad));
}

// A text without bytes counts as null, as in Oracle; a blob without bytes does not.
bool isNullLike(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_NULL
        || (sqlite3_value_type(value) == SQLITE_TEXT && sqlite3_value_bytes(value) == 0);
}

// Goes by the stored type, so the text '12' is not numeric here.
bool isNumeric(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Oracle's DECODE comparison: two nulls match; a number against a text compares as numbers (the
// text converted, a text that is no number never matches); otherwise the values' bytes.
bool decodeMatches(sqlite3_value *expression, sqlite3_value *search)
{
    const bool expressionNull = isNullLike(expression);
    const bool searchNull = isNullLike(search);
    if (expressionNull || searchNull)
        return expressionNull && searchNull;
    if (isNumeric(expression) || isNumeric(search)) {
        // sqlite3_value_numeric_type tries to read a text as a number and still reports
        // SQLITE_TEXT when it cannot. So '12' goes on to match 12, while 'abc' against 12 stops
        // here.
        if (sqlite3_value_numeric_type(expression) == SQLITE_TEXT
            || sqlite3_value_numeric_type(search) == SQLITE_TEXT)
            return false;
        return sqlite3_value_double(expression) == sqlite3_value_double(search);
    }
    // The sizes are compared first so that memcmp reads no further than both values reach. Case
    // and trailing spaces count as differences.
    const int size = sqlite3_value_bytes(expression);
    return size == sqlite3_value_bytes(search)
        && std::memcmp(sqlite3_value_blob(expression), sqlite3_value_blob(search), std::size_t(size)) == 0;
}

// DECODE(expression, search1, result1, ..., [default])
void decode(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // The function is registered for any number of arguments, so SQLite does not check the count
    // itself.
    if (argc < 3)
        throw FunctionError(QStringLiteral("DECODE: são necessários ao menos três argumentos"));
    int index = 1;
    // Each step takes a search and its result. With four arguments the loop stops at index 3,
    // which is the default; with five it stops at 5, past the end, and an expression that matched
    // nothing gives null.
    for (; index + 1 < argc; index += 2) {
        // The first match wins, so later pairs with an equal search value are not reached.
        if (decodeMatches(argv[0], argv[index]))
            return sqlite3_result_value(context, argv[index + 1]);
    }
    if (index < argc)
        return sqlite3_result_value(context, argv[index]);
    sqlite3_result_null(context);
}

// NVL(a, b): b when a is null or an empty text (which Oracle treats as null).
void nvl(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_value(context, isNullLike(argv[0]) ? argv[1] : argv[0]);
}

// The text is laid out from year to second, so comparing it with ISO dates as text follows the
// order of time.
void sysdate(sqlite3_context *context, int, sqlite3_value **)
{
    SqlValue::setText(context, EmbeddedDatabase::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void user(sqlite3_context *context, int, sqlite3_value **)
{
    SqlValue::setText(context, EmbeddedDatabase::userName());
}

// One body serves both directions, chosen at compile time by Upper. A number is converted to its
// text first, and a null stays null.
template <bool Upper> void changeCase(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // The text is fetched before its size, so that sqlite3_value_bytes counts the UTF-8 form read
    // here.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QString text = QString::fromUtf8(bytes, sqlite3_value_bytes(argv[0]));
    SqlValue::setText(context, Upper ? text.toUpper() : text.toLower());
}

} // namespace

// A name may be registered once per argument count, as RPAD_ORA is for two and three; -1 accepts
// any count. Kind::Deterministic suits handlers whose result depends on their arguments alone,
// while SYSDATE and USER take theirs from EmbeddedDatabase and are Volatile.
void BuiltinFunctions::registerOn(FunctionRegistrar &registrar)
{
    registrar.add<addMonths>("ADD_MONTHS", 2, Kind::Deterministic);
    registrar.add<lastDay>("LAST_DAY", 1, Kind::Deterministic);
    registrar.add<truncDate>("TRUNC_DATE", 1, Kind::Deterministic);
    registrar.add<toDateDmy>("TO_DATE_DMY", 1, Kind::Deterministic);
    registrar.add<toChar09>("TO_CHAR_09", 1, Kind::Deterministic);
    registrar.add<toCharMonthPt>("TO_CHAR_MONTH_PT", 1, Kind::Deterministic);
    registrar.add<toCharMonPt>("TO_CHAR_MON_PT", 1, Kind::Deterministic);
    registrar.add<toCharMmYyyy>("TO_CHAR_MMYYYY", 1, Kind::Deterministic);
    registrar.add<initCap>("INITCAP", 1, Kind::Deterministic);
    registrar.add<rpad>("RPAD_ORA", 2, Kind::Deterministic);
    registrar.add<rpad>("RPAD_ORA", 3, Kind::Deterministic);
    registrar.add<decode>("DECODE", -1, Kind::Deterministic);
    registrar.add<nvl>("NVL", 2, Kind::Deterministic);
    registrar.add<sysdate>("SYSDATE", 0, Kind::Volatile);
    registrar.add<user>("USER", 0, Kind::Volatile);
    // SQLite replaces a function of its own only when name and argument count agree, hence the
    // plain names with one argument.
    registrar.add<changeCase<true>>("upper", 1, Kind::Deterministic);
    registrar.add<changeCase<false>>("lower", 1, Kind::Deterministic);
}

} // namespace mc
