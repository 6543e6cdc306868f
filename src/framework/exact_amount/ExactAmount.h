#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace mc {

// Amounts added without binary rounding. An amount is held as an integer count of ten-thousandths
// of a currency unit, so the sub-cent parts of stored amounts (0.005) add up before the single
// rounding to the cent at the end. The exact range is ±70,000,000,000,000.00: below 2^46 a double
// in currency units, as the REAL columns hold amounts, still tells every cent apart; beyond it an
// amount or a sum is refused instead of printed with wrong digits or sign.
class ExactAmount {
public:
    static constexpr std::int64_t unitsPerCurrency = 10000;
    static constexpr std::int64_t limitUnits = 70'000'000'000'000LL * unitsPerCurrency;

    // The amount in ten-thousandths, rounded to the nearest; nullopt when it is not finite or lies
    // beyond the exact range.
    static std::optional<std::int64_t> unitsOf(double amount);
    static bool inRange(std::int64_t units) { return units >= -limitUnits && units <= limitUnits; }
    // Adds units to sum; false, leaving sum as it was, when the result would leave the exact range.
    static bool add(std::int64_t &sum, std::int64_t units);
    // Rounded once to the cent, half away from zero, as Oracle's ROUND(x, 2).
    static std::int64_t centsOf(std::int64_t units);
    // The amount rounded to the cent, in currency units.
    static double currencyOf(std::int64_t units) { return double(centsOf(units)) / 100.0; }
    // The exact range as users read it: "70.000.000.000.000,00".
    static QString limitText();
};

} // namespace mc
