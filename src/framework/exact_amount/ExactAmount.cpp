#include "ExactAmount.h"

#include <cmath>

namespace mc {

std::optional<std::int64_t> ExactAmount::unitsOf(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) > double(limitUnits / unitsPerCurrency))
        return std::nullopt;
    // In long double the product of a 53-bit amount and 10000 (14 bits) is exact, so the only
    // rounding is the one to the nearest ten-thousandth.
    const std::int64_t units = std::llroundl(static_cast<long double>(amount) * unitsPerCurrency);
    return inRange(units) ? std::optional(units) : std::nullopt;
}

bool ExactAmount::add(std::int64_t &sum, std::int64_t units)
{
    std::int64_t result = 0;
    if (__builtin_add_overflow(sum, units, &result) || !inRange(result))
        return false;
    sum = result;
    return true;
}

std::int64_t ExactAmount::centsOf(std::int64_t units)
{
    // Quotient and remainder, so that no value of units can overflow on the way.
    constexpr std::int64_t perCent = unitsPerCurrency / 100;
    std::int64_t cents = units / perCent;
    const std::int64_t rest = units % perCent;
    if (rest >= perCent / 2)
        ++cents;
    else if (rest <= -perCent / 2)
        --cents;
    return cents;
}

QString ExactAmount::limitText()
{
    return QStringLiteral("70.000.000.000.000,00");
}

} // namespace mc
