#pragma once

#include "LedgerData.h"

namespace mc::test {

// A small ledger that shows every rule of the report queries around the base month June 2024
// (window July 2023 to June 2024):
// - company 1, the head office, with branch records 1 (code 1), 2 (code 2, held by company 3),
//   3 (code 3, the affiliated company 2) and 4 (code 4, inactive);
// - a three-level chart where "1.10" is a textual extension of "1.1", an inactive account and an
//   account whose only lines are zero;
// - entries before, on the edges of and after the window, head-office lines (null branch),
//   closing entries (ORIGEM 9) in the base month and mid-window, debits and credits that cancel
//   in one month (0.10 + 0.20 - 0.30) within one account and across the children of group "4",
//   entries of the affiliated company;
// - company 4 with a chart and no entries, company 5 with no chart.
LedgerData standardLedger();

} // namespace mc::test
