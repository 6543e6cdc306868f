#pragma once

#include "DrillCells.h"
#include "Report.h"
#include "ReportDocument.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

namespace mc {

// Shows the pages of a generated report one at a time, the "Screen" device. Pages are painted
// from the page model at the current zoom through the same paint routine as printers and PDF
// files, so they stay sharp at any zoom. Page numbers in this interface count from 1.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget *parent = nullptr);

    // The report whose pages are shown and printed; not owned.
    void setReport(Report *report) { m_report = report; }
    Report *report() const { return m_report; }
    // Generates the bound report and shows its first page. Errors of the run propagate.
    void renderReport();
    void setDocument(std::shared_ptr<const ReportDocument> document);
    const ReportDocument *document() const { return m_document.get(); }

    int pageCount() const { return m_document ? m_document->pageCount() : 0; }
    // 0 while there is no page.
    int currentPage() const { return m_document ? m_page + 1 : 0; }
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Goes to page number page; past the last goes to the last, below 1 to the first.
    void gotoPage(int page);
    // Sends the pages shown to the printer through the bound report (its printer and dialog).
    void print();

    // "Página 3 de 12", or empty while there is no page.
    QString statusText() const;

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    // The zoom in effect, in percent of the page's real size on this screen.
    int zoomPercentage() const;
    // Shows the page at percent of its real size (zoom setting Percentage).
    void setZoomPercentage(int percent);
    // Empty space around the page, in pixels.
    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);
    // Size of the page as shown, in pixels.
    QSize pageSizeInPixels() const;

    // Marks areas of the page pageIndex (from 0, in millimetres) over the printed page; the one at
    // index current (or none, -1) stronger than the others. Replaces the previous marks.
    void setHighlights(int pageIndex, std::vector<QRectF> areas, int current = -1);
    void clearHighlights();
    // Shows page number page and scrolls the least needed to bring area (millimetres) into view.
    void showArea(int page, const QRectF &area);
    // The point of the current page under a point of the viewport, in millimetres from the
    // paper's top left corner; nothing outside the page.
    std::optional<QPointF> pagePointAt(const QPoint &viewportPoint) const;
    // Where an area of the current page (millimetres) lies in the viewport, in pixels.
    QRect viewportRect(const QRectF &area) const;

    // The drill cells of the current page, and the one selected (-1 for none). A click on a cell
    // selects it; the arrow keys move the selection between cells, over to the next or previous
    // page at the bottom or top; a double click on a cell or Enter on the selected one asks for
    // its drill-down (drillDownRequested; the window showing the viewer runs the report's hook).
    const DrillCells &drillCells() const { return m_cells; }
    int selectedCell() const { return m_selectedCell; }
    void selectCell(int cell);
    // The tooltip at a point of the viewport: over a cell the report can open, that a double click
    // details it; elsewhere none.
    QString toolTipAt(const QPoint &viewportPoint) const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);
    void drillDownRequested(const mc::DrillKey &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void showPage(int index);
    double pixelsPerMillimetre() const;
    void updateScrollBars();
    QRect pageRect() const;
    int cellAt(const QPoint &viewportPoint) const;
    void moveSelection(DrillCells::Direction direction);
    void requestDrillDown(int cell);
    void scrollIntoView(const QRectF &area);

    QPointer<Report> m_report;
    std::shared_ptr<const ReportDocument> m_document;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercent = 100;
    int m_deadSpace = 30;
    int m_highlightPage = -1;
    std::vector<QRectF> m_highlights;
    int m_currentHighlight = -1;
    DrillCells m_cells;
    int m_selectedCell = -1;
};

} // namespace mc
