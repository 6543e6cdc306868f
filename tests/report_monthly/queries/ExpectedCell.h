#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <string>
#include <vector>

namespace mc::test {

// One cell the reference computation expects: null, a text, an amount in cents or an integer.
class ExpectedCell {
public:
    static ExpectedCell null() { return ExpectedCell(Kind::Null); }
    static ExpectedCell text(const QString &text);
    static ExpectedCell cents(std::int64_t cents);
    static ExpectedCell integer(std::int64_t value);

    // Empty when the value matches; otherwise what differs. An amount matches when it is exactly
    // the cents (a zero must be exactly 0, so 0.1 + 0.2 - 0.3 left unrounded fails).
    std::string mismatch(const QVariant &actual) const;
    std::string describe() const;

private:
    enum class Kind { Null, Text, Cents, Integer };
    explicit ExpectedCell(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    QString m_text;
    std::int64_t m_number = 0;
};

struct ExpectedRow {
    std::vector<ExpectedCell> cells;
};

} // namespace mc::test
