/*
 * Paints one page of a report document on any QPainter. paintPage() scales the painter from layout
 * units to the device's dots, so all positions, pen widths and fonts below are in layout units
 * whatever the resolution. Items are drawn in their stored order, later ones over earlier ones.
 * The text font and pen are kept from one item to the next, so a branch that changes the pen
 * relies on the end of the loop to put the text colour back.
 */
#include "ReportPainter.h"

#include "ReportDocument.h"
#include "UnitConverter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <optional>

namespace mc {

namespace {

double penWidth(double points)
{
    return UnitConverter::toLayoutUnits(UnitConverter::fromPoints(points));
}

QPen outlinePen(const GraphicStyle &style)
{
    if (!style.outline.isValid())
        return QPen(Qt::NoPen);
    QPen pen(style.outline, penWidth(style.weight));
    // Flat caps end a line exactly at its end points, and mitre joins keep the corners of
    // rectangles sharp.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void paintCheckBox(QPainter &painter, const QRectF &box, bool checked)
{
    QPen pen(Qt::black, penWidth(0.5));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so moving the path in by half the pen width keeps the
    // border inside the box.
    const double inset = pen.widthF() / 2;
    painter.drawRect(box.adjusted(inset, inset, -inset, -inset));
    if (!checked)
        return;
    QPen tick(Qt::black, box.width() * 0.12);
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    painter.setPen(tick);
    // Fractions of the box, so the tick scales with it: a 10 by 10 box at the origin gives (2.2,
    // 5.2), (4.2, 7.4) and (8, 2.6).
    const QPointF points[] = {
        {box.left() + box.width() * 0.22, box.top() + box.height() * 0.52},
        {box.left() + box.width() * 0.42, box.top() + box.height() * 0.74},
        {box.left() + box.width() * 0.80, box.top() + box.height() * 0.26},
    };
    painter.drawPolyline(points, 3);
}

QRectF imageTarget(const QRectF &box, const QImage &image, bool keepAspect)
{
    // An image without a size has no proportions to keep, so the box is returned as it is.
    if (!keepAspect || image.width() <= 0 || image.height() <= 0)
        return box;
    QSizeF size(image.width(), image.height());
    // Largest size that fits the box: a 200 by 100 image in a 50 by 50 box becomes 50 by 25,
    // centred with 12.5 free above and below.
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    return target;
}

} // namespace

void ReportPainter::paintPage(const ReportDocument &document, int pageIndex, QPainter &painter, double dotsPerInchX,
                              double dotsPerInchY)
{
    const ReportPage &page = document.page(pageIndex);
    painter.save();
    painter.scale(UnitConverter::layoutToDeviceScale(dotsPerInchX), UnitConverter::layoutToDeviceScale(dotsPerInchY));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    // One slot per text style, filled at its first use on the page, so that going back to an
    // earlier style does not measure its font again.
    std::vector<std::optional<QFontMetricsF>> metrics(document.textStyleCount());
    int currentStyle = -1;
    for (const ReportPrimitive &item : page.items()) {
        const QRectF box = UnitConverter::toLayoutUnits(item.rect());
        switch (item.kind) {
        case PrimitiveKind::Text: {
            const TextStyle &style = document.textStyle(item.style);
            // Consecutive texts of one style skip the font and pen setup; -1 matches no style, so
            // the first text always does it.
            if (item.style != currentStyle) {
                const QFont font = style.layoutFont();
                painter.setFont(font);
                painter.setPen(style.colour);
                if (!metrics[item.style])
                    metrics[item.style].emplace(font);
                currentStyle = item.style;
            }
            const QFontMetricsF &fm = *metrics[item.style];
            const QString text = page.text(item).toString();
            const double advance = fm.horizontalAdvance(text);
            // With a box from 100 to 300 and an advance of 80, text starts at 100 for left, 220
            // for right and 160 for centred alignment.
            double x = box.left();
            if (style.alignment == HorizontalAlignment::Right)
                x = box.right() - advance;
            else if (style.alignment == HorizontalAlignment::Centre)
                x = box.left() + (box.width() - advance) / 2;
            // drawText() takes the baseline, not the top, so the ascent places the top of the text
            // at the top of the box.
            const QPointF baseline(x, box.top() + fm.ascent());
            // Text is cut at its frame; clipping only when it overflows keeps PDFs small.
            if (advance > box.width() + 0.5 || fm.height() > box.height() + 0.5) {
                // The restore brings back the earlier clip and leaves font and pen as they were,
                // so currentStyle stays true.
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
                painter.drawText(baseline, text);
                painter.restore();
            } else {
                painter.drawText(baseline, text);
            }
            break;
        }
        case PrimitiveKind::Line: {
            const GraphicStyle &style = document.graphicStyle(item.style);
            painter.setPen(outlinePen(style));
            // The line is the diagonal of its rectangle; one of zero height gives a horizontal
            // line.
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        }
        case PrimitiveKind::Rect: {
            const GraphicStyle &style = document.graphicStyle(item.style);
            painter.setPen(outlinePen(style));
            painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush(Qt::NoBrush));
            if (style.rounded) {
                // An eighth of the shorter side: an 80 by 40 box gets corners of radius 5.
                const double radius = std::min(box.width(), box.height()) / 8;
                painter.drawRoundedRect(box, radius, radius);
            } else {
                painter.drawRect(box);
            }
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case PrimitiveKind::Image: {
            // For images, style is the index of the image in the document and flag asks to keep
            // the proportions; for check boxes, flag is the checked state.
            const QImage &image = document.image(item.style);
            painter.drawImage(imageTarget(box, image, item.flag), image);
            break;
        }
        case PrimitiveKind::CheckBox:
            paintCheckBox(painter, box, item.flag);
            break;
        }
        // Without this, a text of the same style after a line or box would skip its setup and be
        // drawn with that item's pen, or not at all after Qt::NoPen.
        if (item.kind != PrimitiveKind::Text && currentStyle >= 0) {
            painter.setPen(document.textStyle(currentStyle).colour);
        }
    }
    painter.restore();
}

} // namespace mc
