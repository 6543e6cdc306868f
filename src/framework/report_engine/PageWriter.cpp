/*
 * Converts placed elements into primitives on the current page. The caller selects the page with
 * setPage() and then passes elements with their band and frame. The element's name and style are
 * interned in the document, and the item that refers to them is added to the page. The text
 * methods call box() first, so the background and border go in ahead of the text. Positions of
 * texts that show the page total collect in m_pageTotals across pages, because the total is not
 * known while pages are still being written.
 */
#include "PageWriter.h"

#include "ReportCheckBox.h"
#include "ReportImage.h"
#include "ReportLine.h"
#include "ReportMemo.h"
#include "ReportShape.h"
#include "ReportSystemVariable.h"

#include <algorithm>

namespace mc {

// Only references are kept, so the document and the measurer must outlive the writer.
PageWriter::PageWriter(ReportDocument &document, TextMeasurer &measurer)
    : m_document(document)
    , m_measurer(measurer)
{
}

// Must be called before any element is written, since m_page starts as null. The index is used
// only to label entries in m_pageTotals, which are kept when the page changes.
void PageWriter::setPage(ReportPage *page, int pageIndex)
{
    m_page = page;
    m_pageIndex = pageIndex;
}

void PageWriter::graphic(const ReportElement &element, BandKind band, const QRectF &frame)
{
    ReportPrimitive item;
    item.band = band;
    item.element = m_document.internElement(element.name());
    switch (element.kind()) {
    case ElementKind::Label:
    case ElementKind::DataText:
    case ElementKind::Memo:
    case ElementKind::SystemVariable:
        // Text kinds need their text passed in and go through text() or memoLines(), so nothing is
        // added for them here.
        return;
    case ElementKind::Line: {
        // The casts in this switch rely on kind() matching the element's concrete class.
        const auto &line = static_cast<const ReportLine &>(element);
        item.kind = PrimitiveKind::Line;
        item.style
            = m_document.internGraphicStyle(GraphicStyle { QColor(), line.colour(), line.weight(), false });
        // Finds where the line lies across its frame. A horizontal line in a frame with top 10 and
        // height 4 gets y 10 for Start, 12 for Centre and 14 for End.
        const auto at = [&](double start, double size) {
            switch (line.placement()) {
            case LinePlacement::Start:
                return start;
            case LinePlacement::Centre:
                return start + size / 2;
            case LinePlacement::End:
                break;
            }
            return start + size;
        };
        if (line.orientation() == LineOrientation::Horizontal) {
            item.x = static_cast<float>(frame.left());
            item.y = static_cast<float>(at(frame.top(), frame.height()));
            item.w = static_cast<float>(frame.width());
        } else {
            item.x = static_cast<float>(at(frame.left(), frame.width()));
            item.y = static_cast<float>(frame.top());
            item.h = static_cast<float>(frame.height());
        }
        break;
    }
    case ElementKind::Shape: {
        const auto &shape = static_cast<const ReportShape &>(element);
        item.kind = PrimitiveKind::Rect;
        // An absent fill or outline is passed on as an invalid QColor.
        item.style = m_document.internGraphicStyle(
            GraphicStyle { shape.fill().value_or(QColor()), shape.outline().value_or(QColor()),
                shape.outlineWeight(), shape.shape() == ShapeKind::RoundedRectangle });
        item.x = static_cast<float>(frame.x());
        item.y = static_cast<float>(frame.y());
        item.w = static_cast<float>(frame.width());
        item.h = static_cast<float>(frame.height());
        break;
    }
    case ElementKind::Image: {
        const auto &image = static_cast<const ReportImage &>(element);
        // Returning before addImage() keeps an empty picture out of both the page and the
        // document's image table.
        if (image.image().isNull())
            return;
        item.kind = PrimitiveKind::Image;
        // For an image, style holds the value addImage() returns and not an interned graphic
        // style.
        item.style = m_document.addImage(image.image());
        item.flag = image.scaling() == ImageScaling::KeepAspectRatio;
        item.x = static_cast<float>(frame.x());
        item.y = static_cast<float>(frame.y());
        item.w = static_cast<float>(frame.width());
        item.h = static_cast<float>(frame.height());
        break;
    }
    case ElementKind::CheckBox: {
        // The box is a square on the shorter side, kept at the frame's top left corner: a frame of
        // 8 by 5 gives a box of 5 by 5.
        const auto side = static_cast<float>(std::min(frame.width(), frame.height()));
        item.kind = PrimitiveKind::CheckBox;
        item.flag = static_cast<const ReportCheckBox &>(element).isChecked();
        item.x = static_cast<float>(frame.x());
        item.y = static_cast<float>(frame.y());
        item.w = side;
        item.h = side;
        break;
    }
    }
    m_page->add(item);
}

void PageWriter::box(const ReportTextElement &element, BandKind band, const QRectF &frame)
{
    // With neither a background nor a border there is nothing to paint, so no item is added.
    if (element.isTransparent() && element.frameWidth() <= 0.0)
        return;
    ReportPrimitive item;
    item.kind = PrimitiveKind::Rect;
    item.band = band;
    item.element = m_document.internElement(element.name());
    item.style = m_document.internGraphicStyle(
        GraphicStyle { element.isTransparent() ? QColor() : element.backgroundColour(),
            element.frameWidth() > 0.0 ? QColor(Qt::black) : QColor(), element.frameWidth(), false });
    item.x = static_cast<float>(frame.x());
    item.y = static_cast<float>(frame.y());
    item.w = static_cast<float>(frame.width());
    item.h = static_cast<float>(frame.height());
    m_page->add(item);
}

void PageWriter::text(
    const ReportTextElement &element, BandKind band, const QRectF &frame, const QString &text)
{
    box(element, band, frame);
    if (text.isEmpty())
        return;
    ReportPrimitive item;
    item.kind = PrimitiveKind::Text;
    item.band = band;
    item.element = m_document.internElement(element.name());
    item.style = m_document.internTextStyle(element.style());
    item.x = static_cast<float>(frame.x());
    item.w = static_cast<float>(frame.width());

    if (element.wordWrap()) {
        const QStringList lines = m_measurer.wrap(text, element.style(), Millimetres(frame.width()));
        const double lineHeight = m_measurer.lineHeight(element.style()).value();
        for (int i = 0; i < lines.size(); ++i) {
            const double top = frame.top() + i * lineHeight;
            // A line that starts inside the frame is kept with its height cut at the bottom edge;
            // one that starts at or below that edge ends the loop. With a frame height of 10 and a
            // line height of 4, the lines start at 0, 4 and 8 with heights 4, 4 and 2, and a
            // fourth at 12 is dropped.
            if (top >= frame.bottom())
                break;
            // An empty line adds no item, but i still advances, so the lines below it keep their
            // distance.
            if (lines.at(i).isEmpty())
                continue;
            item.y = static_cast<float>(top);
            item.h = static_cast<float>(std::min(lineHeight, frame.bottom() - top));
            m_page->add(item, lines.at(i));
        }
        return;
    }

    // Without word wrap the text is one line: each line feed becomes a space and carriage returns
    // go, so "a\r\nb" prints as "a b".
    QString single = text;
    single.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    QRectF box = frame;
    // The box takes the measured text width and stays anchored by its alignment. In a frame at x
    // 10 with width 40, a text 20 wide starts at 10, 20 or 30 for left, centre and right. A text
    // wider than the frame runs over on the side or sides away from the anchor.
    if (element.autoSize()) {
        const double width = m_measurer.advance(single, element.style()).value();
        switch (element.style().alignment) {
        case HorizontalAlignment::Left:
            box.setWidth(width);
            break;
        case HorizontalAlignment::Centre:
            box = QRectF(frame.center().x() - width / 2, frame.y(), width, frame.height());
            break;
        case HorizontalAlignment::Right:
            box = QRectF(frame.right() - width, frame.y(), width, frame.height());
            break;
        }
    }
    item.x = static_cast<float>(box.x());
    item.y = static_cast<float>(box.y());
    item.w = static_cast<float>(box.width());
    item.h = static_cast<float>(box.height());
    m_page->add(item, single);
    // This must directly follow add(), because size() - 1 is then the index of the text just
    // written.
    if (element.kind() == ElementKind::SystemVariable
        && static_cast<const ReportSystemVariable &>(element).variable() == SystemVariableKind::PageNOfM) {
        m_pageTotals.emplace_back(m_pageIndex, m_page->items().size() - 1);
    }
}

void PageWriter::memoLines(const ReportMemo &element, BandKind band, const QRectF &frame,
    const QStringList &lines, int first, int count)
{
    if (count <= 0)
        return;
    const double lineHeight = m_measurer.lineHeight(element.style()).value();
    // The background covers only the lines printed here and ignores the frame's own height: three
    // lines of 4 mm give a box of 12 mm.
    box(element, band, QRectF(frame.x(), frame.y(), frame.width(), lineHeight * count));
    ReportPrimitive item;
    item.kind = PrimitiveKind::Text;
    item.band = band;
    item.element = m_document.internElement(element.name());
    item.style = m_document.internTextStyle(element.style());
    item.x = static_cast<float>(frame.x());
    item.w = static_cast<float>(frame.width());
    item.h = static_cast<float>(lineHeight);
    for (int i = 0; i < count; ++i) {
        // The caller must keep first + count within lines.size(), as at() does not extend the
        // list. Empty lines are skipped but keep their place, since y is worked out from i.
        const QString &line = lines.at(first + i);
        if (line.isEmpty())
            continue;
        item.y = static_cast<float>(frame.y() + i * lineHeight);
        m_page->add(item, line);
    }
}

} // namespace mc
