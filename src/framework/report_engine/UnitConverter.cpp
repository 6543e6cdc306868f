/*
 * Rounds font sizes to whole layout units but leaves rectangles unrounded: 10 points give 10 *
 * 1200 / 72 = 166.67, hence 167 units.
 */
#include "UnitConverter.h"

#include <cmath>

namespace mc {

int UnitConverter::fontPixelSize(double pointSize)
{
    return static_cast<int>(std::lround(pointSize * kLayoutUnitsPerInch / kPointsPerInch));
}

QRectF UnitConverter::toLayoutUnits(const QRectF &millimetres)
{
    const double f = kLayoutUnitsPerInch / kMillimetresPerInch;
    return QRectF(
        millimetres.x() * f, millimetres.y() * f, millimetres.width() * f, millimetres.height() * f);
}

} // namespace mc
