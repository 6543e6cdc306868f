#pragma once

#include <compare>

namespace mc {

// A length on paper. Every position and size of a layout and of the page model is one of these;
// UnitConverter is the only place that turns it into device units.
class Millimetres {
public:
    constexpr Millimetres() = default;
    constexpr explicit Millimetres(double value)
        : m_value(value)
    {
    }

    constexpr double value() const { return m_value; }

    constexpr Millimetres operator+(Millimetres other) const { return Millimetres(m_value + other.m_value); }
    constexpr Millimetres operator-(Millimetres other) const { return Millimetres(m_value - other.m_value); }
    constexpr Millimetres operator*(double factor) const { return Millimetres(m_value * factor); }
    constexpr Millimetres operator/(double divisor) const { return Millimetres(m_value / divisor); }
    constexpr Millimetres &operator+=(Millimetres other)
    {
        m_value += other.m_value;
        return *this;
    }
    constexpr Millimetres &operator-=(Millimetres other)
    {
        m_value -= other.m_value;
        return *this;
    }
    constexpr auto operator<=>(const Millimetres &) const = default;

    // Lengths given in inches (run-time positions of existing layouts are written that way).
    static constexpr Millimetres fromInches(double inches) { return Millimetres(inches * 25.4); }

private:
    double m_value = 0.0;
};

namespace literals {
constexpr Millimetres operator""_mm(long double value)
{
    return Millimetres(static_cast<double>(value));
}
constexpr Millimetres operator""_mm(unsigned long long value)
{
    return Millimetres(static_cast<double>(value));
}
} // namespace literals

} // namespace mc
