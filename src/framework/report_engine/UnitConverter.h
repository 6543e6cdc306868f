#pragma once

#include "Millimetres.h"

#include <QRectF>

namespace mc {

// The one conversion between paper lengths and device units.
//
// Text is measured and painted in "layout units" of 1/1200 inch, whatever the device: a font of p
// points is a font of p * 1200 / 72 layout pixels (rounded to whole pixels, 0.6 % at most for the
// sizes of a report), so line breaks and text widths come out the same on the screen, in a PDF and
// on a printer. A painter is put into layout units by scaling it with layoutToDeviceScale(device
// dpi). Larger units would cut the rounding but make the PDF writer markedly slower.
class UnitConverter {
public:
    static constexpr double kLayoutUnitsPerInch = 1200.0;
    static constexpr double kMillimetresPerInch = 25.4;
    static constexpr double kPointsPerInch = 72.0;

    static constexpr double toLayoutUnits(Millimetres length)
    {
        return length.value() * kLayoutUnitsPerInch / kMillimetresPerInch;
    }
    static constexpr Millimetres fromLayoutUnits(double units)
    {
        return Millimetres(units * kMillimetresPerInch / kLayoutUnitsPerInch);
    }
    static constexpr double toPoints(Millimetres length)
    {
        return length.value() * kPointsPerInch / kMillimetresPerInch;
    }
    static constexpr Millimetres fromPoints(double points)
    {
        return Millimetres(points * kMillimetresPerInch / kPointsPerInch);
    }
    // Device pixels for a length on a device of the given resolution (dots per inch).
    static constexpr double toDevice(Millimetres length, double dotsPerInch)
    {
        return length.value() * dotsPerInch / kMillimetresPerInch;
    }
    // Pixel size of a font of the given point size, in layout units.
    static int fontPixelSize(double pointSize);
    // Scale that maps layout units onto a device of the given resolution.
    static constexpr double layoutToDeviceScale(double dotsPerInch)
    {
        return dotsPerInch / kLayoutUnitsPerInch;
    }
    // A rectangle given in millimetres, in layout units.
    static QRectF toLayoutUnits(const QRectF &millimetres);
};

} // namespace mc
