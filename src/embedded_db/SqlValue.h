#pragma once

#include "DateValue.h"

#include <QString>
#include <optional>
#include <sqlite3.h>

namespace mc {

// Reading arguments of registered SQL functions and setting their results. A null argument reads
// as std::nullopt; so does an empty text where Oracle would see null. A value that cannot be read
// as the kind asked for raises a FunctionError naming the function.
class SqlValue {
public:
    static std::optional<QString> text(sqlite3_value *value);
    static std::optional<double> number(sqlite3_value *value, const char *function);
    static std::optional<std::int64_t> integer(sqlite3_value *value, const char *function);
    static std::optional<DateValue> date(sqlite3_value *value, const char *function);

    static void setText(sqlite3_context *context, const QString &text);
    // Null for nullopt and for an empty text.
    static void setText(sqlite3_context *context, const std::optional<QString> &text);
};

} // namespace mc
