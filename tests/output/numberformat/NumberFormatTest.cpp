/*
 * Tests the conversion between numbers and text in both directions, mostly through tables whose
 * rows run as separate named tests. Reading is forgiving: characters that mean nothing are skipped
 * and no input is an error. Writing has two forms, one without and one with thousands separators,
 * and each must read back as the same number. The remaining tests cover other separators,
 * independence from the default locale and the ends of the range of double.
 */
#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using mc::NumberFormat;

namespace {

struct ReadCase {
    const char *name;
    const char *text;
    double value;
};

// The digits count, the first comma is the decimal separator, and a minus counts as the very first
// character alone. So "1.234,56" loses its point and gives 1234.56, "1,2,3" gives 1.23 because the
// second comma is skipped, and " -5" gives 5 because a blank comes first.
const ReadCase kBrazilianReads[] = {
    { "EmptyIsZero", "", 0 },
    { "MinusAloneIsZero", "-", 0 },
    { "NegativeFraction", "-0,5", -0.5 },
    { "ThousandsSeparatorsAreSkipped", "1.234,56", 1234.56 },
    { "LettersAndBlanksAreSkipped", "ab 12,3x", 12.3 },
    { "OnlyFirstDecimalSeparatorCounts", "1,2,3", 1.23 },
    { "TrailingSeparatorMeansNoDecimals", "5,", 5 },
    { "LeadingSeparator", ",25", 0.25 },
    { "SignOnlyFromFirstCharacter", " -5", 5 },
    { "MinusAfterDigitsIsSkipped", "5-", 5 },
    { "DoubledMinus", "--7", -7 },
    { "MinusAndSeparatorOnlyIsZero", "-,", 0 },
    { "PointIsNotDecimalUnderComma", "12.5", 125 },
    { "LeadingZeros", "007", 7 },
};

class BrazilianRead : public ::testing::TestWithParam<ReadCase> { };

TEST_P(BrazilianRead, ReadsDigitsFirstSeparatorAndLeadingSign)
{
    const ReadCase &c = GetParam();
    const double value = NumberFormat::brazilian().read(QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(value, c.value);
    // EXPECT_DOUBLE_EQ treats 0 and -0 as equal, so the sign bit is checked apart; it matters for
    // inputs such as "-" and "-,".
    EXPECT_FALSE(value == 0 && std::signbit(value)) << "zero must not read as -0";
}

INSTANTIATE_TEST_SUITE_P(NumberFormat, BrazilianRead, ::testing::ValuesIn(kBrazilianReads),
    [](const auto &info) { return std::string(info.param.name); });

struct FormatCase {
    const char *name;
    double value;
    int decimals;
    const char *fixed;
    const char *number;
};

// Rounding follows the decimal digits a person sees. 0.125 is an exact half and goes up to 0,13,
// where rounding to even would give 0,12. 1.005 is stored in binary as slightly less, so rounding
// the stored value would give 1,00; the expected 1,01 comes from its shortest decimal form.
const FormatCase kBrazilianFormats[] = {
    { "PadsDecimals", 1234.5, 2, "1234,50", "1.234,50" },
    { "ZeroDecimalsHasNoSeparator", 2001, 0, "2001", "2.001" },
    { "Zero", 0, 2, "0,00", "0,00" },
    { "NegativeMillions", -1234567.891, 2, "-1234567,89", "-1.234.567,89" },
    { "HalfRoundsAwayFromZero", 0.125, 2, "0,13", "0,13" },
    { "ShortestDecimalFormIsRounded", 1.005, 2, "1,01", "1,01" },
    { "HalfToWhole", 2.5, 0, "3", "3" },
    { "NegativeHalfToWhole", -2.5, 0, "-3", "-3" },
    { "CarryIntoNewDigit", 999.996, 2, "1000,00", "1.000,00" },
    { "NegativeRoundingToZeroHasNoSign", -0.001, 2, "0,00", "0,00" },
    { "NegativeZero", -0.0, 1, "0,0", "0,0" },
    { "TinyValue", 1e-7, 3, "0,000", "0,000" },
    { "ThreeDigitsNeedNoGroup", 123, 0, "123", "123" },
    { "ManyDecimals", 12, 5, "12,00000", "12,00000" },
    { "LargeValueKeepsAllDigits", 1e20, 0, "100000000000000000000", "100.000.000.000.000.000.000" },
};

class BrazilianFormat : public ::testing::TestWithParam<FormatCase> { };

TEST_P(BrazilianFormat, WritesFixedAndNumberFormats)
{
    const FormatCase &c = GetParam();
    const NumberFormat format = NumberFormat::brazilian();
    EXPECT_EQ(format.fixed(c.value, c.decimals), QString::fromUtf8(c.fixed));
    EXPECT_EQ(format.number(c.value, c.decimals), QString::fromUtf8(c.number));
}

TEST_P(BrazilianFormat, BothFormatsReadBackAsTheSameNumber)
{
    const FormatCase &c = GetParam();
    const NumberFormat format = NumberFormat::brazilian();
    const double fixed = format.read(format.fixed(c.value, c.decimals));
    EXPECT_DOUBLE_EQ(format.read(format.number(c.value, c.decimals)), fixed);
    // Rounding moves a value by at most half a unit of its last decimal: 0.005 for two decimals,
    // just what 0.125 to 0,13 uses up. The relative term leaves room for floating-point error,
    // above all in large values.
    EXPECT_NEAR(fixed, c.value, 0.5 * std::pow(10.0, -c.decimals) + std::abs(c.value) * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(NumberFormat, BrazilianFormat, ::testing::ValuesIn(kBrazilianFormats),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NumberFormat, InjectedSeparatorsReplaceTheBrazilianOnes)
{
    const NumberFormat english(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_EQ(english.number(1234567.5, 2), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(english.fixed(-1234.5, 1), QStringLiteral("-1234.5"));
    EXPECT_DOUBLE_EQ(english.read(QStringLiteral("1,234.5")), 1234.5);
    // The comma separates thousands here, so it is skipped and the digits 1 and 5 make 15.
    EXPECT_DOUBLE_EQ(english.read(QStringLiteral("1,5")), 15);
}

TEST(NumberFormat, BrazilianSeparatorsDoNotFollowTheProcessLocale)
{
    // A default-constructed QLocale is a copy of the current default. It is put back as soon as
    // the format exists, so the other tests do not run under the American locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const NumberFormat format = NumberFormat::brazilian();
    QLocale::setDefault(saved);
    EXPECT_EQ(format.decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(format.thousandsSeparator(), QLatin1Char('.'));
}

TEST(NumberFormat, DigitsBeyondDoubleRangeReadAsLargestDouble)
{
    const NumberFormat format = NumberFormat::brazilian();
    // 400 nines are close to 1e400, while a double ends near 1.8e308. The result must stop at the
    // largest finite value instead of becoming infinity.
    const QString huge(400, QLatin1Char('9'));
    EXPECT_EQ(format.read(huge), std::numeric_limits<double>::max());
    EXPECT_EQ(format.read(QLatin1Char('-') + huge), -std::numeric_limits<double>::max());
}

TEST(NumberFormat, DigitsBelowDoubleRangeReadAsZero)
{
    // The smallest double is about 4.9e-324: a fraction with more zeros rounds to zero, and the
    // last representable ones still read as themselves.
    const NumberFormat format = NumberFormat::brazilian();
    // 324 zeros before the 1 make 1e-325, less than half the smallest double, so it rounds to
    // zero. With a minus in front the result must still be plain zero, without a sign.
    for (const int zeros : { 324, 400, 2000 }) {
        const QString tiny = QStringLiteral("0,") + QString(zeros, QLatin1Char('0')) + QLatin1Char('1');
        EXPECT_EQ(format.read(tiny), 0.0) << zeros;
        EXPECT_EQ(format.read(QLatin1Char('-') + tiny), 0.0) << zeros;
        EXPECT_FALSE(std::signbit(format.read(QLatin1Char('-') + tiny))) << zeros;
    }
    // 310 zeros make 1e-311. That is below the normal range, but a double can still hold it with
    // reduced precision.
    const QString smallest = QStringLiteral("0,") + QString(310, QLatin1Char('0')) + QLatin1Char('1');
    EXPECT_DOUBLE_EQ(format.read(smallest), 1e-311);
}

} // namespace
