/*
 * Chooses a cell's colours by the first rule that fits, so an inactive row that is current stays
 * white on blue.
 */
#include "CellColors.h"

namespace mc {

CellColors CellColors::of(bool currentRow, bool activeStateShown, const QString &ativoText)
{
    if (currentRow)
        return { QColor(Qt::white), selectedBackground() };
    if (activeStateShown && ativoText != QLatin1String("1"))
        return { QColor(Qt::red), QColor() };
    return { QColor(Qt::black), QColor() };
}

} // namespace mc
