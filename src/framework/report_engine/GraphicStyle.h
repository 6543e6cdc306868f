#pragma once

#include <QColor>
#include <QHashFunctions>

namespace mc {

// Fill and pen of a line or box in the page model. An invalid colour means none; the pen width
// is in points.
struct GraphicStyle {
    QColor fill;
    QColor outline;
    double weight = 0.0;
    bool rounded = false;

    bool operator==(const GraphicStyle &other) const = default;
};

inline size_t qHash(const GraphicStyle &style, size_t seed = 0)
{
    return qHashMulti(seed, style.fill.isValid() ? style.fill.rgba() : 0u, style.fill.isValid(),
        style.outline.isValid() ? style.outline.rgba() : 0u, style.outline.isValid(), style.weight,
        style.rounded);
}

} // namespace mc
