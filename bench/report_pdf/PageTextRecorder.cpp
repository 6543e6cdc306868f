/*
 * Flattens the report's page model into a record stream, one addPage call per page. The page size
 * precedes the first page and each style precedes the first text using it, so a reader never has
 * to look back. Items other than texts and lines are left out. Call finish after the last page,
 * since it closes the file.
 */
#include "PageTextRecorder.h"

#include "ReportDocument.h"
#include "UnitConverter.h"

#include <QFontMetricsF>

#include <memory>

namespace mc {

PageTextRecorder::PageTextRecorder(const QString &fileName)
    : m_file(fileName)
{
    m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    m_out.setDevice(&m_file);
}

void PageTextRecorder::addPage(const ReportDocument &document, int pageIndex)
{
    if (m_pages == 0) {
        const PageSetup &setup = document.pageSetup();
        const QSizeF size = setup.pageLayout().pageSize().size(QPageSize::Millimeter);
        m_out << quint8(kPageSize) << size.width() << size.height() << int(setup.pageLayout().orientation());
    }
    std::vector<std::unique_ptr<QFontMetricsF>> metrics(document.textStyleCount());
    // Resizing keeps the flags set by earlier pages, so a style is written once per file, while
    // the font metrics are rebuilt for each page.
    m_stylesWritten.resize(document.textStyleCount(), false);
    const ReportPage &page = document.page(pageIndex);
    for (const ReportPrimitive &item : page.items()) {
        const QRectF box = UnitConverter::toLayoutUnits(item.rect());
        if (item.kind == PrimitiveKind::Line) {
            const GraphicStyle &style = document.graphicStyle(item.style);
            m_out << quint8(kLine) << box.left() << box.top() << box.right() << box.bottom()
                  << UnitConverter::toLayoutUnits(UnitConverter::fromPoints(style.weight))
                  << quint32(style.outline.rgba());
            continue;
        }
        if (item.kind != PrimitiveKind::Text)
            continue;
        const TextStyle &style = document.textStyle(item.style);
        if (!m_stylesWritten[item.style]) {
            const QFont font = style.layoutFont();
            m_out << quint8(kStyle) << item.style << style.family << font.pixelSize() << style.bold
                  << style.italic << style.underline << quint32(style.colour.rgba());
            m_stylesWritten[item.style] = true;
        }
        auto &fontMetrics = metrics[item.style];
        if (!fontMetrics)
            fontMetrics = std::make_unique<QFontMetricsF>(style.layoutFont());
        const QString text = page.text(item).toString();
        const double advance = fontMetrics->horizontalAdvance(text);
        double x = box.left();
        // With a box from 1000 to 2000 and a text 300 wide, right gives 1700 and centre 1350;
        // other alignments stay at 1000. A text wider than its box starts left of it when
        // right-aligned or centred.
        if (style.alignment == HorizontalAlignment::Right)
            x = box.right() - advance;
        else if (style.alignment == HorizontalAlignment::Centre)
            x = box.left() + (box.width() - advance) / 2;
        m_out << quint8(kText) << item.style << x << box.top() + fontMetrics->ascent() << text;
    }
    m_out << quint8(kEndOfPage);
    // Raised last, because zero is what marks the first page above.
    ++m_pages;
}

bool PageTextRecorder::finish()
{
    // Closing comes first because buffered bytes may only be written then, and the checks must see
    // that failure too.
    m_file.close();
    return m_out.status() == QDataStream::Ok && m_file.error() == QFileDevice::NoError;
}

} // namespace mc
