/*
 * Paints one page of a report document in a scrollable viewport and turns mouse and keyboard input
 * into page moves, cell selection and drill-down requests. Areas on the page stay in millimetres;
 * pixelsPerMillimetre and pageRect derive scale and position anew from zoom, viewport size and
 * scroll bars, so painting and hit testing agree. setDocument and showPage keep m_page, m_cells
 * and m_selectedCell in step, because a cell index has meaning only for the page whose cells are
 * loaded. Navigation goes through showPage, which counts pages from 0, whereas gotoPage and
 * currentPage count from 1.
 */
#include "ReportViewer.h"

#include "Error.h"
#include "Report.h"
#include "ReportPainter.h"
#include "UnitConverter.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace mc {

namespace {

// In pixels, the unit of both scroll bars' values.
constexpr int kScrollStep = 16;

} // namespace

ReportViewer::ReportViewer(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Always shown, so fitting the page width does not make the bar come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events come only while a button is held, and the hand cursor would
    // not follow the mouse.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Dark);
    // paintEvent draws nothing beyond the page and its shadow, so the dark surround comes from
    // this fill.
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
}

void ReportViewer::renderReport()
{
    if (!m_report)
        throw Error(QStringLiteral("Nenhum relatório está ligado à visualização."));
    // If generate throws, setDocument is not reached and the document on show stays.
    setDocument(m_report->generate());
}

void ReportViewer::setDocument(std::shared_ptr<const ReportDocument> document)
{
    m_document = std::move(document);
    // Highlight areas and cell indices refer to the old document's pages, so they are dropped
    // before the new one is painted.
    m_highlightPage = -1;
    m_highlights.clear();
    m_currentHighlight = -1;
    m_page = 0;
    m_cells = m_document && pageCount() > 0 ? DrillCells(*m_document, 0) : DrillCells();
    m_selectedCell = -1;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Emitted last, so that slots find the new page, cells and scroll position in place; with a
    // null document they get 0 and an empty text.
    emit pageChanged(currentPage());
    emit statusChanged(statusText());
}

void ReportViewer::firstPage()
{
    showPage(0);
}

void ReportViewer::priorPage()
{
    showPage(m_page - 1);
}

void ReportViewer::nextPage()
{
    showPage(m_page + 1);
}

void ReportViewer::lastPage()
{
    showPage(pageCount() - 1);
}

void ReportViewer::gotoPage(int page)
{
    showPage(page - 1);
}

// In a document with pages, an index past either end lands on the nearest page, so priorPage on
// the first page stays there. Showing the page already loaded keeps its selection, yet both
// signals go out again. The scroll position is left as it was.
void ReportViewer::showPage(int index)
{
    if (!m_document)
        return;
    const int page = std::clamp(index, 0, pageCount() - 1);
    if (page != m_page || m_cells.isEmpty()) {
        m_page = page;
        m_cells = pageCount() > 0 ? DrillCells(*m_document, m_page) : DrillCells();
        m_selectedCell = -1;
    }
    viewport()->update();
    emit pageChanged(currentPage());
    emit statusChanged(statusText());
}

void ReportViewer::print()
{
    if (!m_report)
        throw Error(QStringLiteral("Nenhum relatório está ligado à visualização."));
    // What is on show is printed as it stands; the report runs here only when there is no document
    // yet.
    if (!m_document)
        renderReport();
    m_report->output(*m_document, DeviceType::Printer);
}

QString ReportViewer::statusText() const
{
    if (!m_document)
        return QString();
    return QStringLiteral("Página %1 de %2").arg(currentPage()).arg(pageCount());
}

void ReportViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent)
{
    // At least 1, since a scale of zero would leave a page without size. Stored first, because
    // setZoomSetting recomputes the scroll ranges from it.
    m_zoomPercent = std::max(1, percent);
    setZoomSetting(ZoomSetting::Percentage);
}

int ReportViewer::zoomPercentage() const
{
    // Real size at 96 dots per inch is 96 / 25.4 = 3.78 pixels per millimetre, so a fitted scale
    // of 3.81 is reported as 101 %.
    const double realSize = logicalDpiX() / UnitConverter::kMillimetresPerInch;
    return static_cast<int>(std::lround(pixelsPerMillimetre() / realSize * 100.0));
}

void ReportViewer::setDeadSpace(int pixels)
{
    m_deadSpace = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

// Computed on each call, as the fitted settings follow the viewport. A page 210 mm wide in a
// viewport of 860 pixels with 30 pixels of dead space gets (860 - 60) / 210 = 3.81 under
// PageWidth.
double ReportViewer::pixelsPerMillimetre() const
{
    const PageSetup setup = m_document ? m_document->pageSetup() : PageSetup();
    const double pageWidth = setup.pageWidth().value();
    const double pageHeight = setup.pageHeight().value();
    // A viewport smaller than its two margins still counts as 1 pixel, which keeps the scale
    // positive.
    const double availableWidth = std::max(1, viewport()->width() - 2 * m_deadSpace);
    const double availableHeight = std::max(1, viewport()->height() - 2 * m_deadSpace);
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        return availableWidth / pageWidth;
    case ZoomSetting::WholePage:
        // The smaller ratio is the one at which both sides fit.
        return std::min(availableWidth / pageWidth, availableHeight / pageHeight);
    case ZoomSetting::Percentage:
        break;
    }
    return logicalDpiX() / UnitConverter::kMillimetresPerInch * m_zoomPercent / 100.0;
}

QSize ReportViewer::pageSizeInPixels() const
{
    const PageSetup setup = m_document ? m_document->pageSetup() : PageSetup();
    const double scale = pixelsPerMillimetre();
    return QSize(static_cast<int>(std::lround(setup.pageWidth().value() * scale)),
        static_cast<int>(std::lround(setup.pageHeight().value() * scale)));
}

void ReportViewer::updateScrollBars()
{
    const QSize page = pageSizeInPixels();
    const QSize area = viewport()->size();
    // The range is the part that does not fit: a page 1131 pixels high with 30 pixels of dead
    // space above and below, in a viewport of 600, scrolls from 0 to 591. setRange also pulls a
    // value beyond the new end back into range.
    verticalScrollBar()->setRange(0, std::max(0, page.height() + 2 * m_deadSpace - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * m_deadSpace - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fitted zoom settings depend on the viewport, so the page size and the scroll ranges
    // change with it.
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int)
{
    // No pixels are shifted: pageRect reads the scroll bars at the next paint, which puts the page
    // in its new place.
    viewport()->update();
}

QRect ReportViewer::pageRect() const
{
    const QSize page = pageSizeInPixels();
    const int spareWidth = viewport()->width() - 2 * m_deadSpace - page.width();
    // A narrower page is centred: a viewport of 1000, dead space of 30 and a page of 800 leave 140
    // spare, so left is 30 + 70 = 100. For a wider page the spare width is negative and counts as
    // 0, and the scroll value alone moves it.
    const int left = m_deadSpace + std::max(0, spareWidth / 2) - horizontalScrollBar()->value();
    const int top = m_deadSpace - verticalScrollBar()->value();
    return QRect(left, top, page.width(), page.height());
}

QRect ReportViewer::viewportRect(const QRectF &area) const
{
    const double scale = pixelsPerMillimetre();
    const QPointF origin = pageRect().topLeft();
    // Rounds outwards to whole pixels, so the area is covered in full: 10.4 to 20.2 becomes 10 to
    // 21.
    return QRectF(origin + area.topLeft() * scale, area.size() * scale).toAlignedRect();
}

std::optional<QPointF> ReportViewer::pagePointAt(const QPoint &viewportPoint) const
{
    const QRect page = pageRect();
    if (!m_document || pageCount() == 0 || !page.contains(viewportPoint))
        return std::nullopt;
    // The same origin and scale as in viewportRect, applied backwards: at 4 pixels per millimetre,
    // a point 40 pixels right of the page's edge lies at 10 mm.
    return QPointF(viewportPoint - page.topLeft()) / pixelsPerMillimetre();
}

void ReportViewer::setHighlights(int pageIndex, std::vector<QRectF> areas, int current)
{
    // Kept together with their page: paintEvent draws them only while that page is shown, so
    // paging away and back brings them out again.
    m_highlightPage = pageIndex;
    m_highlights = std::move(areas);
    m_currentHighlight = current;
    viewport()->update();
}

void ReportViewer::clearHighlights()
{
    setHighlights(-1, {}, -1);
}

void ReportViewer::showArea(int page, const QRectF &area)
{
    gotoPage(page);
    scrollIntoView(area);
}

void ReportViewer::scrollIntoView(const QRectF &area)
{
    const QRect shown = viewportRect(area);
    const QRect visible = viewport()->rect();
    // Brought in with a margin, so the area does not sit on the window's edge.
    const int margin = std::min(visible.height(), visible.width()) / 6;
    // With a margin of 100, a scroll value of 200 and an area whose top is at 700, the new value
    // is 200 + 700 - 100 = 800, which puts the area 100 pixels below the window's top. setValue
    // limits the result to the range, so near the paper's edges the margin may be smaller.
    QScrollBar *vertical = verticalScrollBar();
    if (shown.top() < visible.top() || shown.bottom() > visible.bottom())
        vertical->setValue(vertical->value() + shown.top() - visible.top() - margin);
    QScrollBar *horizontal = horizontalScrollBar();
    if (shown.left() < visible.left() || shown.right() > visible.right())
        horizontal->setValue(horizontal->value() + shown.left() - visible.left() - margin);
    viewport()->update();
}

int ReportViewer::cellAt(const QPoint &viewportPoint) const
{
    const std::optional<QPointF> point = pagePointAt(viewportPoint);
    return point ? m_cells.at(*point) : -1;
}

void ReportViewer::selectCell(int cell)
{
    // An index out of range clears the selection, which is how a click beside the cells deselects.
    m_selectedCell = cell >= 0 && cell < static_cast<int>(m_cells.cells().size()) ? cell : -1;
    if (m_selectedCell >= 0)
        scrollIntoView(m_cells.cells()[static_cast<std::size_t>(m_selectedCell)].area);
    viewport()->update();
}

// Needs a selected cell, since m_selectedCell serves as an index when the move leaves the page.
// Left and Right stop where the page has no further neighbour; Up and Down go on to the adjoining
// page, if there is one.
void ReportViewer::moveSelection(DrillCells::Direction direction)
{
    const int next = m_cells.neighbour(m_selectedCell, direction);
    if (next >= 0) {
        selectCell(next);
        return;
    }
    const bool down = direction == DrillCells::Direction::Down;
    if ((!down && direction != DrillCells::Direction::Up) || m_page + (down ? 1 : -1) < 0
        || m_page + (down ? 1 : -1) >= pageCount())
        return;
    // Up from the top line or down from the bottom one carries on at the same place across on the
    // page before or after.
    const double across = m_cells.cells()[static_cast<std::size_t>(m_selectedCell)].area.center().x();
    // Must follow the reading of across: showPage replaces m_cells and drops the selection.
    showPage(m_page + (down ? 1 : -1));
    selectCell(m_cells.closestOnEdgeLine(down, across));
}

void ReportViewer::requestDrillDown(int cell)
{
    if (cell < 0)
        return;
    // A copy, because a slot may show another page or document and so replace m_cells while the
    // signal is being delivered.
    const DrillKey key = m_cells.cells()[static_cast<std::size_t>(cell)].key;
    emit drillDownRequested(key);
}

void ReportViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_document) {
        // With the focus here, the arrow keys and Enter reach keyPressEvent.
        setFocus(Qt::MouseFocusReason);
        selectCell(cellAt(event->position().toPoint()));
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ReportViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const int cell = cellAt(event->position().toPoint());
    selectCell(cell);
    requestDrillDown(cell);
}

void ReportViewer::mouseMoveEvent(QMouseEvent *event)
{
    // The hand appears only if the report can open the cell; selecting by click does not ask for
    // that.
    const bool overCell = m_report && m_report->canDrillDown() && cellAt(event->position().toPoint()) >= 0;
    viewport()->setCursor(overCell ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

QString ReportViewer::toolTipAt(const QPoint &viewportPoint) const
{
    if (!m_report || !m_report->canDrillDown() || cellAt(viewportPoint) < 0)
        return QString();
    return QStringLiteral("Clique duas vezes para ver os lançamentos que compõem este valor");
}

bool ReportViewer::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        const int cell = cellAt(help->pos());
        // Given the cell's rectangle, Qt hides the tip once the mouse leaves the cell. A text that
        // is not empty implies that cellAt found a cell, so the index is valid.
        QToolTip::showText(help->globalPos(), text, viewport(),
            viewportRect(m_cells.cells()[static_cast<std::size_t>(cell)].area));
    }
    return true;
}

void ReportViewer::keyPressEvent(QKeyEvent *event)
{
    // Keys act on cells only while one is selected and no Ctrl, Shift or Alt is held; otherwise
    // the base class gets them. KeypadModifier is let through because the keypad's Enter carries
    // it.
    if (m_selectedCell < 0 || event->modifiers() & ~Qt::KeypadModifier)
        return QAbstractScrollArea::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
        moveSelection(DrillCells::Direction::Left);
        break;
    case Qt::Key_Right:
        moveSelection(DrillCells::Direction::Right);
        break;
    case Qt::Key_Up:
        moveSelection(DrillCells::Direction::Up);
        break;
    case Qt::Key_Down:
        moveSelection(DrillCells::Direction::Down);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        requestDrillDown(m_selectedCell);
        break;
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportViewer::paintEvent(QPaintEvent *)
{
    if (!m_document || pageCount() == 0)
        return;
    QPainter painter;
    if (!painter.begin(viewport()))
        return;
    const QRect page = pageRect();
    // Painted first, so the page then covers all but a strip of 3 pixels at the right and bottom.
    painter.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
    painter.fillRect(page, Qt::white);
    // Set before save, so the clip outlives restore and holds the selection and highlights inside
    // the paper too.
    painter.setClipRect(page);
    painter.save();
    painter.translate(page.topLeft());
    // The zoom expressed as a resolution: 3.81 pixels per millimetre * 25.4 = 96.8 dots per inch.
    const double dotsPerInch = pixelsPerMillimetre() * UnitConverter::kMillimetresPerInch;
    ReportPainter::paintPage(*m_document, m_page, painter, dotsPerInch, dotsPerInch);
    // Undoes the shift to the page's corner; viewportRect already includes it, so the marks below
    // would otherwise be shifted twice.
    painter.restore();
    if (m_selectedCell >= 0) {
        QPen pen(QColor(0, 90, 200), 2);
        painter.setPen(pen);
        painter.setBrush(QColor(0, 120, 255, 40));
        painter.drawRect(viewportRect(m_cells.cells()[static_cast<std::size_t>(m_selectedCell)].area)
                             .adjusted(-2, -1, 1, 0));
        painter.setBrush(Qt::NoBrush);
    }
    if (m_highlightPage != m_page)
        return;
    // Over the printed text, translucent, so the marked characters stay legible.
    for (std::size_t i = 0; i < m_highlights.size(); ++i) {
        const bool current = static_cast<int>(i) == m_currentHighlight;
        const QRect box = viewportRect(m_highlights[i]).adjusted(-1, -1, 1, 1);
        painter.fillRect(box, current ? QColor(255, 140, 0, 130) : QColor(255, 230, 0, 110));
        if (current) {
            painter.setPen(QPen(QColor(200, 80, 0), 1));
            // A pen 1 pixel wide outlines a rectangle one pixel beyond its width and height, so
            // the shrinking keeps the frame on the filled box.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
}

} // namespace mc
