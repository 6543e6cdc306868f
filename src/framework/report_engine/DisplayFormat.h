#pragma once

#include "NumberSeparators.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace mc {

// Turns field values into the text a data text prints.
//
// Number formats have up to three sections, "positive;negative;zero". A section is literal text
// around one number pattern of '#', '0', ',' and '.': a ',' anywhere in the integer part groups
// thousands, '0' is a digit always written, '#' one written only when needed. A negative value
// printed by its own section has no minus sign; with one section it gets a leading '-'. Values
// are rounded half away from zero on their shortest decimal form, so 1.005 gives "1,01".
//
// Date formats use d/dd, m/mm, yy/yyyy, h/hh, n/nn, s/ss (an "m" right after an hour means
// minutes); text in quotes and any other character is copied.
class DisplayFormat {
public:
    // Null prints as an empty text; numbers and dates follow the format when one is given,
    // texts are printed as they stand.
    static QString format(const QVariant &value, const QString &format, const NumberSeparators &separators);
    static QString formatNumber(double value, const QString &format, const NumberSeparators &separators);
    static QString formatDateTime(const QDateTime &moment, const QString &format);
};

} // namespace mc
