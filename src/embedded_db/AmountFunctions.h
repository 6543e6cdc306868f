#pragma once

#include <QString>

namespace mc {

class FunctionRegistrar;

// Exact sums of amounts for the report texts of the embedded database (see ExactAmount). Sums
// travel between the steps of a statement as integer ten-thousandths and are rounded to the cent
// once, where a column is finally shown:
//   SUM_AMOUNTS(amount, account, date)  aggregate of amounts in currency units -> ten-thousandths
//   SUM_UNITS(units, account, date)     aggregate of ten-thousandths -> ten-thousandths
//   ROUND_UNITS(units, account, date)   ten-thousandths -> currency units rounded to the cent
//   SUM_BY_ACCOUNT_MONTH(amount, account, date, base_date)  aggregate of the lines of every
//                                       account, without GROUP BY -> a number naming the twelve
//                                       month sums of each account that has lines, which
//                                       ROLLUP_CHART reads; a line goes to the month k of its date
//                                       (k = base month - its month, modulo twelve). A null
//                                       account is skipped
//   NOT_A_NUMBER(column, key_name, key, value)  raises the error for a text in a numeric column
// A null amount is skipped and an empty group sums to 0. The account and date only name the place
// in the error raised for a text amount or for an amount or sum beyond the exact range.
class AmountFunctions {
public:
    static void registerOn(FunctionRegistrar &registrar);
    // "Soma de valores fora da faixa exata de ±... na conta 12 em 05/06/2024." for a sum of the
    // account beyond the exact range on the date (ISO text).
    static QString beyondRangeMessage(const QString &account, const QString &date);
};

} // namespace mc
