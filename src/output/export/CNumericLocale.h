#pragma once

#include <locale.h>

namespace mc {

// Switches the calling thread alone to the C numeric locale for the object's lifetime and
// restores the thread's previous locale afterwards. The C library formats and reads numbers by
// the thread's locale; under a comma locale a workbook writer would write "1234,5", which readers
// reject. Other threads and the process-wide locale are left untouched.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t m_c;
    locale_t m_previous;
};

} // namespace mc
