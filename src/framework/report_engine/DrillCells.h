#pragma once

#include "DrillKey.h"
#include "ReportDocument.h"

#include <QPointF>
#include <QRectF>

#include <vector>

namespace mc {

// One amount of a page that can be opened to what makes it up.
struct DrillCell {
    std::size_t item = 0; // the text primitive on the page
    QRectF area; // millimetres on the page
    DrillKey key;
};

// The drill cells of one generated page, read from the page model (no text is parsed), in
// reading order: lines from top to bottom, each from left to right. Answers which cell lies under
// a point and which one is next to another, for the preview's mouse and keys. Needs no window.
class DrillCells {
public:
    enum class Direction { Left, Right, Up, Down };

    DrillCells() = default;
    // page counts from 0.
    DrillCells(const ReportDocument &document, int page);

    const std::vector<DrillCell> &cells() const { return m_cells; }
    bool isEmpty() const { return m_cells.empty(); }

    // The cell whose area holds point (millimetres), -1 for none.
    int at(const QPointF &point) const;
    // The cell next to cell in direction, -1 when there is none on this page: left and right along
    // its line; up and down on the nearest line above or below, the cell closest to it across.
    int neighbour(int cell, Direction direction) const;
    // The cell of the top (or bottom) line closest across to x: where moving down (or up) from
    // another page arrives. -1 on a page without cells.
    int closestOnEdgeLine(bool top, double x) const;

private:
    int closestOnLine(int line, double x) const;

    std::vector<DrillCell> m_cells;
    std::vector<int> m_lines; // line number of each cell, from 0
};

} // namespace mc
