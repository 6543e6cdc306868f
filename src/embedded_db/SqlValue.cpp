/*
 * Converts SQLite values to C++ types and sets text results, treating empty text as null the way
 * Oracle does. integer() falls back on number() for whatever SQLite does not see as an integer,
 * and the text readers share rawText().
 */
#include "SqlValue.h"

#include "FunctionError.h"

#include <cmath>

namespace mc {

namespace {

QByteArrayView rawText(sqlite3_value *value)
{
    // The text must be fetched before its length, since the fetch may convert the value and change
    // its byte count. The view points into SQLite's own buffer and is only good while the value is
    // left alone.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QByteArrayView(text, sqlite3_value_bytes(value));
}

} // namespace

std::optional<QString> SqlValue::text(sqlite3_value *value)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    const QByteArrayView bytes = rawText(value);
    if (bytes.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

std::optional<double> SqlValue::number(sqlite3_value *value, const char *function)
{
    // SQLite itself reads text that looks like a number, so "12.5" arrives as SQLITE_FLOAT. Only
    // other text and blobs go on to the parsing below.
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default:
        break;
    }
    const QString text = QString::fromUtf8(rawText(value)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        throw FunctionError(
            QStringLiteral("%1: número inválido: '%2'").arg(QString::fromUtf8(function), text));
    return parsed;
}

std::optional<std::int64_t> SqlValue::integer(sqlite3_value *value, const char *function)
{
    // Integers skip the double, which cannot hold every value above 2^53 exactly.
    if (sqlite3_value_numeric_type(value) == SQLITE_INTEGER)
        return sqlite3_value_int64(value);
    const auto parsed = number(value, function);
    if (!parsed)
        return std::nullopt;
    // The bound lies just under 2^63 (about 9.22e18), beyond which the cast below would be
    // undefined. Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::fabs(*parsed) > 9.0e18)
        throw FunctionError(
            QStringLiteral("%1: número fora do limite: %2").arg(QString::fromUtf8(function)).arg(*parsed));
    return std::int64_t(std::trunc(*parsed));
}

std::optional<DateValue> SqlValue::date(sqlite3_value *value, const char *function)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    // A number is not refused for its type: it is turned into text and left to the parser.
    const QByteArrayView bytes = rawText(value);
    if (bytes.trimmed().isEmpty())
        return std::nullopt;
    const auto parsed = DateValue::parse(bytes);
    if (!parsed)
        throw FunctionError(QStringLiteral("%1: data inválida: '%2' (use AAAA-MM-DD ou dd/mm/aaaa)")
                                .arg(QString::fromUtf8(function), QString::fromUtf8(bytes)));
    return parsed;
}

void SqlValue::setText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is gone once this returns.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqlValue::setText(sqlite3_context *context, const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        setText(context, *text);
    else
        sqlite3_result_null(context);
}

} // namespace mc
