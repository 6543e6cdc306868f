#pragma once

#include <QChar>

namespace mc {

// Separators a display format writes numbers with; Brazilian Portuguese unless set otherwise.
struct NumberSeparators {
    QChar decimal = QLatin1Char(',');
    QChar thousands = QLatin1Char('.');
};

} // namespace mc
