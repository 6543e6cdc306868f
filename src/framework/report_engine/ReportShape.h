/*
 * Holds the settings of a box element: its corners, an optional fill, and an optional outline with
 * its weight.
 */
#pragma once

#include "ReportElement.h"

#include <QColor>

#include <optional>

namespace mc {

enum class ShapeKind : quint8 { Rectangle, RoundedRectangle };

// A box filling its frame; no fill and no outline are both possible.
class ReportShape : public ReportElement {
public:
    using ReportElement::ReportElement;

    ElementKind kind() const override { return ElementKind::Shape; }
    ShapeKind shape() const { return m_shape; }
    void setShape(ShapeKind shape) { m_shape = shape; }
    const std::optional<QColor> &fill() const { return m_fill; }
    // Pass std::nullopt for no fill, which is also the initial state.
    void setFill(std::optional<QColor> colour) { m_fill = colour; }
    const std::optional<QColor> &outline() const { return m_outline; }
    void setOutline(std::optional<QColor> colour) { m_outline = colour; }
    // Outline pen width in points.
    double outlineWeight() const { return m_outlineWeight; }
    void setOutlineWeight(double points) { m_outlineWeight = points; }

private:
    ShapeKind m_shape = ShapeKind::Rectangle;
    std::optional<QColor> m_fill;
    // A new shape is outlined in black; setOutline(std::nullopt) removes the outline but leaves
    // the weight as it is for a later colour.
    std::optional<QColor> m_outline = QColor(Qt::black);
    double m_outlineWeight = 0.75;
};

} // namespace mc
