/*
 * Each factory fixes a cell's kind and fills just the field that kind uses. mismatch() then judges
 * a database value by the rules of that kind and returns an empty string on a match. Otherwise it
 * returns a message that describe() helps to word.
 */
#include "ExpectedCell.h"

#include "LedgerData.h"

#include <cmath>

namespace mc::test {

ExpectedCell ExpectedCell::text(const QString &text)
{
    ExpectedCell cell(Kind::Text);
    cell.m_text = text;
    return cell;
}

ExpectedCell ExpectedCell::cents(std::int64_t cents)
{
    ExpectedCell cell(Kind::Cents);
    cell.m_number = cents;
    return cell;
}

ExpectedCell ExpectedCell::integer(std::int64_t value)
{
    ExpectedCell cell(Kind::Integer);
    cell.m_number = value;
    return cell;
}

std::string ExpectedCell::describe() const
{
    switch (m_kind) {
    case Kind::Null:
        return "null";
    case Kind::Text:
        return "'" + m_text.toStdString() + "'";
    case Kind::Cents:
        return centsLiteral(m_number).toStdString();
    case Kind::Integer:
        return std::to_string(m_number);
    }
    return {};
}

std::string ExpectedCell::mismatch(const QVariant &actual) const
{
    const std::string got
        = actual.isNull() ? std::string("null") : "'" + actual.toString().toStdString() + "'";
    const std::string failure = "expected " + describe() + ", got " + got;
    if (m_kind == Kind::Null)
        return actual.isNull() ? std::string() : failure;
    if (actual.isNull())
        return failure;
    switch (m_kind) {
    case Kind::Text:
        return actual.toString() == m_text ? std::string() : failure;
    case Kind::Integer: {
        bool ok = false;
        const double value = actual.toDouble(&ok);
        return ok && value == double(m_number) ? std::string() : failure;
    }
    case Kind::Cents: {
        bool ok = false;
        const double value = actual.toDouble(&ok);
        if (!ok)
            return failure;
        // The tolerance below would let 5.5e-17 pass as zero, so zero is compared exactly.
        if (m_number == 0)
            return value == 0.0 ? std::string() : failure;
        // Rounding alone would accept 12.054 for 1205 cents; the second test rejects it, since
        // 1205.4 is 0.4 away.
        return std::llround(value * 100.0) == m_number && std::fabs(value * 100.0 - double(m_number)) < 1e-6
            ? std::string()
            : failure;
    }
    case Kind::Null:
        break;
    }
    return failure;
}

} // namespace mc::test
