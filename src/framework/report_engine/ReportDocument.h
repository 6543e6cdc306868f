#pragma once

#include "GraphicStyle.h"
#include "PageSetup.h"
#include "ReportPage.h"
#include "TextStyle.h"

#include <QHash>
#include <QImage>

#include <deque>
#include <vector>

namespace mc {

// A generated report: its pages of positioned primitives and the tables they index (text and
// graphic styles, images, element names), each stored once. Device independent: painting it is
// ReportPainter's job.
class ReportDocument {
public:
    explicit ReportDocument(const PageSetup &pageSetup = PageSetup());

    const PageSetup &pageSetup() const { return m_pageSetup; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // Pages are numbered from 0 here.
    const ReportPage &page(int index) const { return m_pages.at(index); }
    ReportPage &page(int index) { return m_pages.at(index); }
    ReportPage &addPage();
    // Frees a page that has been written out; it stays counted, empty.
    void releasePage(int index);

    quint16 internTextStyle(const TextStyle &style);
    quint16 internGraphicStyle(const GraphicStyle &style);
    quint16 internElement(const QString &name);
    quint16 addImage(const QImage &image);

    const TextStyle &textStyle(int index) const { return m_textStyles.at(index); }
    int textStyleCount() const { return static_cast<int>(m_textStyles.size()); }
    const GraphicStyle &graphicStyle(int index) const { return m_graphicStyles.at(index); }
    const QImage &image(int index) const { return m_images.at(index); }
    const QString &elementName(int index) const { return m_elementNames.at(index); }

private:
    PageSetup m_pageSetup;
    std::deque<ReportPage> m_pages;
    std::vector<TextStyle> m_textStyles;
    QHash<TextStyle, quint16> m_textStyleIndex;
    std::vector<GraphicStyle> m_graphicStyles;
    QHash<GraphicStyle, quint16> m_graphicStyleIndex;
    std::vector<QString> m_elementNames;
    QHash<QString, quint16> m_elementIndex;
    std::vector<QImage> m_images;
    QHash<qint64, quint16> m_imageIndex;
};

} // namespace mc
