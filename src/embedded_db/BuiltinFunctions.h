#pragma once

namespace mc {

class FunctionRegistrar;

// Oracle built-ins that the sqlite texts of the report call, with Oracle's results: ADD_MONTHS,
// LAST_DAY, TRUNC_DATE, TO_DATE_DMY, TO_CHAR_09, TO_CHAR_MONTH_PT, TO_CHAR_MON_PT, TO_CHAR_MMYYYY,
// INITCAP, RPAD_ORA, DECODE, NVL, SYSDATE, USER, and Unicode-aware upper and lower in place of
// SQLite's ASCII-only ones.
class BuiltinFunctions {
public:
    static void registerOn(FunctionRegistrar &registrar);
};

} // namespace mc
