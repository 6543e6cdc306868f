/*
 * Collects the amounts of a page that can be drilled into and answers position questions about
 * them. The constructor gathers the cells, sorts them into lines and gives each its line number.
 * m_cells and m_lines run in parallel and do not change order afterwards, so cells of one line are
 * adjacent and cell indexes can be passed between the query methods.
 */
#include "DrillCells.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mc {

DrillCells::DrillCells(const ReportDocument &document, int page)
{
    const ReportPage &source = document.page(page);
    const auto &items = source.items();
    for (const DrillSpan &span : source.drillSpans()) {
        // The row belongs to the span and is shared by its cells; the column comes from the
        // element that printed the text.
        const QString row = source.rowKey(span).toString();
        // A span is half open, and its end is also held to the number of items on the page.
        for (std::size_t i = span.first; i < span.end && i < items.size(); ++i) {
            const ReportPrimitive &item = items[i];
            if (item.kind != PrimitiveKind::Text)
                continue;
            const QString &column = document.drillColumn(item.element);
            if (!column.isEmpty())
                m_cells.push_back(DrillCell { i, item.rect(), DrillKey { row, column } });
        }
    }
    // Lines: cells whose tops lie within half a cell of the first of a line share it.
    std::stable_sort(m_cells.begin(), m_cells.end(),
        [](const DrillCell &a, const DrillCell &b) { return a.area.top() < b.area.top(); });
    auto lineStart = m_cells.begin();
    int line = 0;
    while (lineStart != m_cells.end()) {
        const double limit = lineStart->area.top() + lineStart->area.height() / 2;
        // Starting one past lineStart puts at least one cell in each line, so the loop advances
        // even for a cell of zero height.
        auto lineEnd = std::find_if(lineStart + 1, m_cells.end(),
            [limit](const DrillCell &cell) { return cell.area.top() >= limit; });
        std::stable_sort(lineStart, lineEnd,
            [](const DrillCell &a, const DrillCell &b) { return a.area.left() < b.area.left(); });
        // Adds one entry per cell of the line, which keeps m_lines as long as m_cells.
        m_lines.insert(m_lines.end(), lineEnd - lineStart, line++);
        lineStart = lineEnd;
    }
}

// Qt counts a rectangle's edges as inside, so on a border shared by two cells the earlier in
// reading order wins.
int DrillCells::at(const QPointF &point) const
{
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i].area.contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

int DrillCells::closestOnLine(int line, double x) const
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (m_lines[i] != line)
            continue;
        const double distance = std::abs(m_cells[i].area.center().x() - x);
        // The strict comparison gives a tie to the cell further left. A line number that does not
        // exist leaves best at -1.
        if (distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

int DrillCells::neighbour(int cell, Direction direction) const
{
    if (cell < 0 || cell >= static_cast<int>(m_cells.size()))
        return -1;
    const int line = m_lines[static_cast<std::size_t>(cell)];
    switch (direction) {
    case Direction::Left:
        // Left and right need just the adjacent index; a different line number there means the
        // line has ended.
        return cell > 0 && m_lines[static_cast<std::size_t>(cell - 1)] == line ? cell - 1 : -1;
    case Direction::Right:
        return cell + 1 < static_cast<int>(m_cells.size())
                && m_lines[static_cast<std::size_t>(cell + 1)] == line
            ? cell + 1
            : -1;
    case Direction::Up:
        return line == 0 ? -1
                         : closestOnLine(line - 1, m_cells[static_cast<std::size_t>(cell)].area.center().x());
    case Direction::Down:
        // Below the last line no cell matches, so closestOnLine itself returns -1.
        return closestOnLine(line + 1, m_cells[static_cast<std::size_t>(cell)].area.center().x());
    }
    return -1;
}

int DrillCells::closestOnEdgeLine(bool top, double x) const
{
    if (m_cells.empty())
        return -1;
    // Line numbers grow along the cells, so the last entry is the bottom line; the check above
    // keeps back() off an empty vector.
    return closestOnLine(top ? 0 : m_lines.back(), x);
}

} // namespace mc
