#pragma once

#include <QString>

namespace mc {

// The workbook library's error codes in Portuguese: its own texts (lxw_strerror) are English.
class XlsxErrorText {
public:
    // status is an lxw_error value; unknown codes name their number.
    static QString of(int status);
};

} // namespace mc
