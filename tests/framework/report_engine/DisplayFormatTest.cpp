/*
 * Checks how report values are turned into text by a format mask. Numbers go through masks with up
 * to three sections, grouping, optional digits and quoted text; dates go through day, month and
 * time tokens. Tables of value, mask and expected text drive most of the checks, and the
 * separators printed are passed in apart from the mask.
 */
#include "DisplayFormat.h"

#include <gtest/gtest.h>

using mc::DisplayFormat;
using mc::NumberSeparators;

namespace {

struct NumberCase {
    const char *name;
    // The type held here decides the route: a null prints empty, even a null double, a string
    // comes out untouched by the mask, and numbers are formatted.
    QVariant value;
    const char *format;
    const char *expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NumberCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.name;
}

class NumberFormatTest : public ::testing::TestWithParam<NumberCase> { };

TEST_P(NumberFormatTest, FormatsWithBrazilianSeparators)
{
    const NumberCase &c = GetParam();
    // Default separators print a comma before the decimals and a point between thousands. In the
    // mask the two signs have the opposite roles: "#,0.00" turns 1234.5 into "1.234,50".
    EXPECT_EQ(DisplayFormat::format(c.value, QString::fromUtf8(c.format), NumberSeparators()),
        QString::fromUtf8(c.expected));
}

// The section after the semicolon is for negative values. It has no minus, so -1234.5 prints as
// "1.234,50"; the sign appears with the one-section mask "#,0.00".
const char *const kAmount = "#,0.00;#,0.00";

// Halves round away from zero on the decimal digits, not on the binary value: 1.005 is stored
// slightly below 1.005 and must still give "1,01". Rounding comes before grouping and before the
// sign is settled: 999.995 grows to "1.000,00", and -0.004 under "#,0.00" becomes "0,00" without a
// minus. In "#,0.##" a decimal that would be a closing zero is left out, so 1234.5 gives "1.234,5"
// and 1234.0 gives "1.234".
INSTANTIATE_TEST_SUITE_P(Amounts, NumberFormatTest,
    ::testing::Values(NumberCase { "positive", 1234.5, kAmount, "1.234,50" },
        NumberCase { "negative_without_sign", -1234.5, kAmount, "1.234,50" },
        NumberCase { "zero", 0.0, kAmount, "0,00" }, NumberCase { "negative_zero", -0.0, kAmount, "0,00" },
        NumberCase { "null_prints_empty", QVariant(), kAmount, "" },
        NumberCase { "null_double_prints_empty", QVariant(QMetaType(QMetaType::Double)), kAmount, "" },
        NumberCase { "below_a_thousand", 999.994, kAmount, "999,99" },
        NumberCase { "rounding_reaches_a_thousand", 999.995, kAmount, "1.000,00" },
        NumberCase { "half_rounds_away_from_zero", 0.125, kAmount, "0,13" },
        NumberCase { "negative_half_rounds_away_from_zero", -0.125, kAmount, "0,13" },
        NumberCase { "binary_near_half_uses_decimal_digits", 1.005, kAmount, "1,01" },
        NumberCase { "binary_near_half_2", 2.675, kAmount, "2,68" },
        NumberCase { "millions", 1234567.891, kAmount, "1.234.567,89" },
        NumberCase { "large", 123456789012.34, kAmount, "123.456.789.012,34" },
        NumberCase { "very_large", 1e20, kAmount, "100.000.000.000.000.000.000,00" },
        NumberCase { "integer_value", qlonglong(1234567), kAmount, "1.234.567,00" },
        NumberCase { "small_fraction", 0.004, kAmount, "0,00" },
        NumberCase { "one_section_keeps_minus", -1234.5, "#,0.00", "-1.234,50" },
        NumberCase { "minus_dropped_when_rounded_to_zero", -0.004, "#,0.00", "0,00" },
        NumberCase { "zero_section", 0.0, "#,0.00;(#,0.00);zero", "zero" },
        NumberCase { "negative_section_with_literals", -5.0, "#,0.00;(#,0.00);zero", "(5,00)" },
        NumberCase { "no_grouping", 1234.5, "0.00", "1234,50" },
        NumberCase { "optional_decimals", 1234.5, "#,0.##", "1.234,5" },
        NumberCase { "optional_decimals_whole", 1234.0, "#,0.##", "1.234" },
        NumberCase { "no_decimals", 1234.5, "#,0", "1.235" },
        NumberCase { "minimum_integer_digits", 7.0, "000", "007" },
        NumberCase { "quoted_prefix", 12.5, "\"R$ \"#,0.00", "R$ 12,50" },
        NumberCase { "no_format_double", 1234.5, "", "1234,5" },
        NumberCase { "no_format_integer", 42, "", "42" },
        NumberCase { "text_prints_as_is", QStringLiteral("  1.1 Ativo"), kAmount, "  1.1 Ativo" }),
    [](const ::testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

TEST(NumberSeparatorsTest, OtherSeparatorsCanBeSet)
{
    NumberSeparators english;
    english.decimal = QLatin1Char('.');
    english.thousands = QLatin1Char(',');
    // The mask is the same as in the table above; changing the separators alters the printed
    // signs, not how the mask is read.
    EXPECT_EQ(DisplayFormat::formatNumber(1234567.5, QString::fromLatin1(kAmount), english),
        QStringLiteral("1,234,567.50"));
}

struct DateCase {
    const char *name;
    const char *format;
    const char *expected;
};

class DateFormatTest : public ::testing::TestWithParam<DateCase> { };

TEST_P(DateFormatTest, FormatsTheMomentOfTheRun)
{
    // Day, month, hour, minute and second are single digits, so padded and short tokens give
    // different texts: "dd" prints 05 and "d" prints 5.
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 4));
    EXPECT_EQ(DisplayFormat::formatDateTime(moment, QString::fromUtf8(GetParam().format)),
        QString::fromUtf8(GetParam().expected));
}

// "mm" is the month in "dd/mm" but the minutes after an hour, so "hh:mm" gives "09:07" and not
// "09:03"; "nn" is minutes in these masks. Quoted text is copied, so the m and d in "Emitido em"
// are not taken for tokens.
INSTANTIATE_TEST_SUITE_P(Moments, DateFormatTest,
    ::testing::Values(DateCase { "date", "dd/mm/yyyy", "05/03/2024" },
        DateCase { "date_time_with_nn", "dd/mm/yyyy hh:nn", "05/03/2024 09:07" },
        DateCase { "mm_after_hour_is_minutes", "hh:mm", "09:07" },
        DateCase { "seconds", "hh:nn:ss", "09:07:04" },
        DateCase { "short_tokens", "d/m/yy h:n", "5/3/24 9:7" },
        DateCase { "quoted_text", "\"Emitido em\" dd/mm", "Emitido em 05/03" }),
    [](const ::testing::TestParamInfo<DateCase> &info) { return std::string(info.param.name); });

TEST(DateValueFormatTest, DateFieldsFollowTheFormat)
{
    // The general entry point takes a date as well: the value's type sends it to the date tokens,
    // and the separators leave no trace in the result.
    EXPECT_EQ(DisplayFormat::format(QDate(2023, 12, 31), QStringLiteral("dd/mm/yyyy"), NumberSeparators()),
        QStringLiteral("31/12/2023"));
}

} // namespace
