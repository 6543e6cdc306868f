#pragma once

#include "ReportElement.h"

#include <QColor>

namespace mc {

enum class LineOrientation : quint8 { Horizontal, Vertical };
// Where in its frame the line runs: a horizontal line at the frame's top, centre or bottom, a
// vertical one at its left, centre or right.
enum class LinePlacement : quint8 { Start, Centre, End };

class ReportLine : public ReportElement {
public:
    using ReportElement::ReportElement;

    ElementKind kind() const override { return ElementKind::Line; }
    // Pen width in points.
    double weight() const { return m_weight; }
    void setWeight(double points) { m_weight = points; }
    LineOrientation orientation() const { return m_orientation; }
    void setOrientation(LineOrientation orientation) { m_orientation = orientation; }
    LinePlacement placement() const { return m_placement; }
    void setPlacement(LinePlacement placement) { m_placement = placement; }
    QColor colour() const { return m_colour; }
    void setColour(QColor colour) { m_colour = colour; }

private:
    double m_weight = 0.75;
    LineOrientation m_orientation = LineOrientation::Horizontal;
    LinePlacement m_placement = LinePlacement::Start;
    QColor m_colour = Qt::black;
};

} // namespace mc
