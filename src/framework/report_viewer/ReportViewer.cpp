#include "ReportViewer.h"

#include "Error.h"
#include "Report.h"
#include "ReportPainter.h"
#include "UnitConverter.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace mc {

namespace {

constexpr int kScrollStep = 16;

} // namespace

ReportViewer::ReportViewer(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Always shown, so fitting the page width does not make the bar come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
}

void ReportViewer::renderReport()
{
    if (!m_report)
        throw Error(QStringLiteral("Nenhum relatório está ligado à visualização."));
    setDocument(m_report->generate());
}

void ReportViewer::setDocument(std::shared_ptr<const ReportDocument> document)
{
    m_document = std::move(document);
    m_page = 0;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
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

void ReportViewer::showPage(int index)
{
    if (!m_document)
        return;
    m_page = std::clamp(index, 0, pageCount() - 1);
    viewport()->update();
    emit pageChanged(currentPage());
    emit statusChanged(statusText());
}

void ReportViewer::print()
{
    if (!m_report)
        throw Error(QStringLiteral("Nenhum relatório está ligado à visualização."));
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
    m_zoomPercent = std::max(1, percent);
    setZoomSetting(ZoomSetting::Percentage);
}

int ReportViewer::zoomPercentage() const
{
    const double realSize = logicalDpiX() / UnitConverter::kMillimetresPerInch;
    return static_cast<int>(std::lround(pixelsPerMillimetre() / realSize * 100.0));
}

void ReportViewer::setDeadSpace(int pixels)
{
    m_deadSpace = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

double ReportViewer::pixelsPerMillimetre() const
{
    const PageSetup setup = m_document ? m_document->pageSetup() : PageSetup();
    const double pageWidth = setup.pageWidth().value();
    const double pageHeight = setup.pageHeight().value();
    const double availableWidth = std::max(1, viewport()->width() - 2 * m_deadSpace);
    const double availableHeight = std::max(1, viewport()->height() - 2 * m_deadSpace);
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        return availableWidth / pageWidth;
    case ZoomSetting::WholePage:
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
    verticalScrollBar()->setRange(0, std::max(0, page.height() + 2 * m_deadSpace - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * m_deadSpace - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ReportViewer::paintEvent(QPaintEvent *)
{
    if (!m_document || pageCount() == 0)
        return;
    QPainter painter;
    if (!painter.begin(viewport()))
        return;
    const QSize page = pageSizeInPixels();
    const int spareWidth = viewport()->width() - 2 * m_deadSpace - page.width();
    const int left = m_deadSpace + std::max(0, spareWidth / 2) - horizontalScrollBar()->value();
    const int top = m_deadSpace - verticalScrollBar()->value();
    const QRect pageRect(left, top, page.width(), page.height());
    painter.fillRect(pageRect.translated(3, 3), palette().color(QPalette::Shadow));
    painter.fillRect(pageRect, Qt::white);
    painter.setClipRect(pageRect);
    painter.translate(pageRect.topLeft());
    const double dotsPerInch = pixelsPerMillimetre() * UnitConverter::kMillimetresPerInch;
    ReportPainter::paintPage(*m_document, m_page, painter, dotsPerInch, dotsPerInch);
}

} // namespace mc
