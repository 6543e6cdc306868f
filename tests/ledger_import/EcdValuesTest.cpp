/*
 * Checks the conversions between the raw fields of a book and typed values: amounts to whole
 * cents, dates, text in either encoding, and cents back to a readable amount. The amount and date
 * tests run tables of accepted and refused fields, where a refusal is an empty result and not an
 * exception. The text and formatting tests compare single values directly.
 */
#include "EcdValues.h"

#include <gtest/gtest.h>

namespace mc {

namespace {

// Cents are a whole number, so "18,5" is 1850 and not 185. The upper limit is 2^53 cents,
// 9007199254740992, up to which a double holds every integer exactly; one cent more is refused.
TEST(EcdValuesTest, AmountsInTheLayoutsFormat)
{
    const struct {
        const char *name;
        const char *field;
        std::optional<std::int64_t> cents;
    } cases[] = {
        { "with two decimals", "1129989,99", 112998999 },
        { "whole number", "10000", 1000000 },
        { "one decimal", "18,5", 1850 },
        { "zero", "0", 0 },
        { "zero with decimals", "0,00", 0 },
        { "largest exact", "90071992547409,92", std::int64_t(1) << 53 },
        { "beyond exact cents", "90071992547409,93", std::nullopt },
        { "seventeen digits", "12345678901234567", std::nullopt },
        { "thousands separator", "1.129,99", std::nullopt },
        { "point as decimal separator", "1129.99", std::nullopt },
        { "three decimals", "234,567", std::nullopt },
        { "comma without decimals", "12,", std::nullopt },
        { "no whole part", ",50", std::nullopt },
        { "sign", "-10,00", std::nullopt },
        { "blank", " 10,00", std::nullopt },
        { "empty", "", std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EcdValues::cents(QByteArrayView(c.field)), c.cents);
    }
}

TEST(EcdValuesTest, DatesAreDayMonthYear)
{
    const struct {
        const char *name;
        const char *field;
        QDate date;
    } cases[] = {
        { "ordinary", "31122024", QDate(2024, 12, 31) },
        { "leap day", "29022024", QDate(2024, 2, 29) },
        { "no leap day", "29022023", QDate() },
        { "month 13", "01132024", QDate() },
        { "separators", "01/01/24", QDate() },
        { "short", "1012024", QDate() },
        { "letters", "0101202A", QDate() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto date = EcdValues::date(QByteArrayView(c.field));
        // A missing value and a null date compare alike here, so the table can write a refused
        // field as QDate().
        EXPECT_EQ(date.value_or(QDate()), c.date);
    }
}

// The Latin-1 byte for "é" announces a longer UTF-8 sequence, but the plain letter "r" follows it,
// so the bytes are not valid UTF-8 and the fallback applies. Pure ASCII reads the same either way.
TEST(EcdValuesTest, TextIsUtf8WhenValidAndLatin1Otherwise)
{
    const QString name = QStringLiteral("Comércio Ação Ltda");
    EXPECT_EQ(EcdValues::text(name.toUtf8()), name);
    EXPECT_EQ(EcdValues::text(name.toLatin1()), name);
    EXPECT_EQ(EcdValues::utf8(name.toLatin1()), name.toUtf8());
    EXPECT_EQ(EcdValues::text("Caixa"), QStringLiteral("Caixa"));
}

// Small amounts are padded to a whole digit and two decimals, and the sign stands before the
// grouped digits.
TEST(EcdValuesTest, MessagesShowBrazilianAmounts)
{
    EXPECT_EQ(EcdValues::formatCents(123456789), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(EcdValues::formatCents(5), QStringLiteral("0,05"));
    EXPECT_EQ(EcdValues::formatCents(-150050), QStringLiteral("-1.500,50"));
}

} // namespace

} // namespace mc
