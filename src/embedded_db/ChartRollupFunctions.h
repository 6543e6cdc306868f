#pragma once

namespace mc {

class FunctionRegistrar;

// The roll-up of the movement report on the embedded database (see ChartRollup), in two halves of
// one statement:
//   ROLLUP_CHART(classification, account, months, target, all_levels, base_date [, total])
//       aggregate over the chart: each account with its twelve month sums (SUM_BY_ACCOUNT_MONTH's
//       number, the account's sums found by its code), or the months and four other figures
//       (BALANCE_SUMS's blob), or null; whether it is listed,
//       and the scope (1: every classification beginning with the account's, 0: the same
//       classification); rolls the chart up once and gives a number that names the result. With
//       total 0 no total of the months is made (VALOR_TOTAL is null)
//   ROLLED_UP(number)
//       table of the rolled-up accounts in classification order: CODIGO, CLASSIFICACAO, MES_11 ..
//       MES_1, MES_ATUAL (each month rounded to the cent), VALOR_TOTAL (the unrounded months
//       added, rounded once) and FIGURA_1 .. FIGURA_4 (the other figures, each rounded once); an
//       ORDER BY CLASSIFICACAO, CODIGO needs no sorting
//   TRIAL_SUMS(opening, debits, credits, account, date)
//       the trial balance's three figures of an account (ten-thousandths; null counts as 0) in the
//       shape ROLLUP_CHART reads: month 0 the opening balance, month 1 the debits, month 2 the
//       credits negated, the others 0; so ROLLED_UP gives MES_ATUAL, MES_1, -MES_2 and, as its
//       total, the closing balance, each rounded once. The account and date name the place in the
//       error for an amount beyond the exact range
//   BALANCE_SUMS(months, debits, credits, account, date)
//       the balance layout's figures of an account in the shape ROLLUP_CHART reads: the twelve
//       opening balances (BALANCES_BY_MONTH's blob), then the base month's debits, its credits,
//       its movement (debits - credits) and the closing balance (the base month's opening balance
//       plus the movement); debits and credits in ten-thousandths, null counting as 0. The account
//       and date name the place in the error for an amount beyond the exact range
// The result is kept by the connection until the table of the same statement takes it.
class ChartRollupFunctions {
public:
    static void registerOn(FunctionRegistrar &registrar);
};

} // namespace mc
