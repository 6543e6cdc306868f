#pragma once

namespace mc {

class FunctionRegistrar;

// Exact sums of amounts for the report texts of the embedded database (see ExactAmount). Sums
// travel between the steps of a statement as integer ten-thousandths and are rounded to the cent
// once, where a column is finally shown:
//   SUM_AMOUNTS(amount, account, date)  aggregate of amounts in currency units -> ten-thousandths
//   SUM_UNITS(units, account, date)     aggregate of ten-thousandths -> ten-thousandths
//   ROUND_UNITS(units, account, date)   ten-thousandths -> currency units rounded to the cent
//   SUM_BY_MONTH(amount, account, date, k)  aggregate of amounts -> twelve month sums, the amount
//                                       going to month k (k months before the base month)
//   SUM_MONTHS(months, account, base)   aggregate of twelve month sums -> twelve month sums
//   MONTH_AMOUNT(months, k)             month k of twelve sums, rounded to the cent
//   MONTHS_TOTAL(months, account, base) the twelve sums added, rounded to the cent
//   NOT_A_NUMBER(column, key_name, key, value)  raises the error for a text in a numeric column
// Twelve month sums travel as one blob value. A null amount is skipped and an empty group sums to 0.
// The account and date only name the place in the error raised for a text amount or for an amount
// or sum beyond the exact range; a month of a roll-up is named by its date, base minus k months.
class AmountFunctions {
public:
    static void registerOn(FunctionRegistrar &registrar);
};

} // namespace mc
