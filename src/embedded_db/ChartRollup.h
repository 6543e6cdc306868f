#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mc {

// Twelve month sums, and four more figures a report may carry beside them, rolled up a chart of
// accounts by classification, in one pass over the chart in classification order. Every target
// account takes the sums of every account whose classification begins with its own ("1.1" takes in
// "1.1", "1.10" and "1.1.05"), or, by exact classification, of the accounts of the same
// classification only. Sums are integer ten-thousandths, added exactly.
class ChartRollup {
public:
    static constexpr std::size_t months = 12;
    static constexpr std::size_t figures = months + 4;
    // [k]: the month k months before the base month.
    using MonthSums = std::array<std::int64_t, months>;
    // The months, then the other figures (0 for a report that has none).
    using Figures = std::array<std::int64_t, figures>;
    // The month sums of each account that has lines, by account code.
    using MonthSumsByAccount = std::unordered_map<std::int64_t, MonthSums>;

    enum class Scope { BeginsWith, SameClassification };
    // Whether each row also takes the total of its twelve months.
    enum class Total { OfMonths, None };

    struct Rolled {
        std::int64_t code = 0;
        std::uint32_t classificationOffset = 0; // in Result::classifications
        std::uint32_t classificationSize = 0;
        Figures sums {};
        std::optional<std::int64_t> total;
    };

    struct Result {
        std::string classifications;
        std::vector<Rolled> rows; // in classification order, then by code

        std::string_view classification(const Rolled &row) const
        {
            return std::string_view(classifications).substr(row.classificationOffset, row.classificationSize);
        }
    };

    // An account of the chart, in any order: its classification (compared as bytes), its sums
    // (none: it adds nothing) and whether it is rolled up and listed.
    void add(std::string_view classification, std::int64_t code, const Figures *sums, bool target);

    // The target accounts that take in at least one account with sums. A month or a total beyond
    // the exact range raises FunctionError naming the account and the month (the base date, ISO
    // text, minus k months; the base date itself for the total and the other figures). Empties the
    // accounts added.
    Result rollUp(Scope scope, const QString &baseDate, Total total = Total::OfMonths);

private:
    struct Account {
        std::uint32_t classificationOffset;
        std::uint32_t classificationSize;
        std::int64_t code;
        std::int32_t sums; // index in m_sums, -1 for none
        bool target;
    };

    std::string_view classification(const Account &account) const;

    std::string m_classifications;
    std::vector<Account> m_accounts;
    std::vector<Figures> m_sums;
};

} // namespace mc
