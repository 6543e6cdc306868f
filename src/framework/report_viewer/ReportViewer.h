#pragma once

#include "Report.h"
#include "ReportDocument.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>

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

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void showPage(int index);
    double pixelsPerMillimetre() const;
    void updateScrollBars();

    QPointer<Report> m_report;
    std::shared_ptr<const ReportDocument> m_document;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercent = 100;
    int m_deadSpace = 30;
};

} // namespace mc
