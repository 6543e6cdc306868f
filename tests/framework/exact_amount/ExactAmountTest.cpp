/*
 * Checks money kept as 64-bit whole units, a hundred to the cent. Doubles are turned into units on
 * the way in and refused outside the exact range, sums are made in units, and rounding to cents
 * comes once at the end.
 */
#include "ExactAmount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using mc::ExactAmount;

TEST(ExactAmountTest, AmountsKeepTheirCentsWithinTheExactRangeOnly)
{
    const struct {
        const char *name;
        double amount;
        std::optional<std::int64_t> cents;
    } cases[] = {
        { "cents", 12.34, 1234 },
        { "a tenth and a fifth are not binary", 0.1 + 0.2, 30 },
        { "negative", -7.5, -750 },
        { "largest cents below the limit", 69999999999999.99, 6999999999999999 },
        { "the limit", 70000000000000.0, 7000000000000000 },
        { "just beyond the limit", 70000000000000.02, std::nullopt },
        { "beyond what 64-bit cents hold", 1e17, std::nullopt },
        { "infinite", std::numeric_limits<double>::infinity(), std::nullopt },
        { "not a number", std::nan(""), std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto units = ExactAmount::unitsOf(c.amount);
        // A refused amount has no units, so centsOf is called just for accepted ones. 0.1 + 0.2
        // becomes 3000 units and so 30 cents.
        EXPECT_EQ(units ? std::optional(ExactAmount::centsOf(*units)) : std::nullopt, c.cents);
    }
    EXPECT_EQ(ExactAmount::unitsOf(0.005), 50) << "a half cent is kept, not rounded on the way in";
}

TEST(ExactAmountTest, RoundsOnceHalfAwayFromZero)
{
    // Half a cent is 50 units: 50 gives 1 and -50 gives -1, while 49 and -49 give 0. The two
    // extremes end in 08 and 07 and so round towards zero; adding 50 to them before dividing would
    // overflow.
    const struct {
        std::int64_t units;
        std::int64_t cents;
    } cases[] = { { 50, 1 }, { 49, 0 }, { -50, -1 }, { -49, 0 }, { 100, 1 }, { 150, 2 }, { 0, 0 },
        { std::numeric_limits<std::int64_t>::min(), -92233720368547758 },
        { std::numeric_limits<std::int64_t>::max(), 92233720368547758 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(ExactAmount::centsOf(c.units), c.cents);
    }
    // Two half cents summed first give one cent; rounded each they would give two.
    std::int64_t sum = 0;
    ASSERT_TRUE(ExactAmount::add(sum, *ExactAmount::unitsOf(0.005)));
    ASSERT_TRUE(ExactAmount::add(sum, *ExactAmount::unitsOf(0.005)));
    EXPECT_EQ(ExactAmount::currencyOf(sum), 0.01);
}

TEST(ExactAmountTest, SumsLeavingTheRangeAreRefusedAndLeaveTheSum)
{
    // One below the limit: the first addition lands exactly on it and is allowed, the second would
    // pass it and must leave the sum as it was.
    std::int64_t sum = ExactAmount::limitUnits - 1;
    EXPECT_TRUE(ExactAmount::add(sum, 1));
    EXPECT_FALSE(ExactAmount::add(sum, 1));
    EXPECT_EQ(sum, ExactAmount::limitUnits);
    sum = std::numeric_limits<std::int64_t>::max();
    EXPECT_FALSE(ExactAmount::add(sum, 1)) << "overflow of 64 bits";
    EXPECT_EQ(sum, std::numeric_limits<std::int64_t>::max());
    sum = -ExactAmount::limitUnits;
    EXPECT_FALSE(ExactAmount::add(sum, -1));
}

} // namespace
