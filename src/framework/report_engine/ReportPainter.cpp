/*
 * Draws the primitives of one page in their stored order, in layout units on a painter scaled to
 * the device's resolution. Each text is measured first, since its width decides where it starts,
 * whether a number becomes a row of '#' and whether clipping is needed. Plain Latin text goes out
 * as a glyph run, other text through drawText. Fonts are kept per style index for the length of
 * one call, and the font and colour last set are remembered to skip repeated painter calls, so
 * code that changes the pen must keep that memory true.
 */
#include "ReportPainter.h"

#include "ReportDocument.h"
#include "UnitConverter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>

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
    // Flat caps end a line exactly at its end points, and mitred joins keep the corners of a
    // rectangle sharp.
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
    // Fractions of the box, so the tick grows with it: in a box of 100 by 100 it runs from (22,
    // 52) through (42, 74) to (80, 26).
    const QPointF points[] = {
        { box.left() + box.width() * 0.22, box.top() + box.height() * 0.52 },
        { box.left() + box.width() * 0.42, box.top() + box.height() * 0.74 },
        { box.left() + box.width() * 0.80, box.top() + box.height() * 0.26 },
    };
    painter.drawPolyline(points, 3);
}

QRectF imageTarget(const QRectF &box, const QImage &image, bool keepAspect)
{
    if (!keepAspect || image.width() <= 0 || image.height() <= 0)
        return box;
    QSizeF size(image.width(), image.height());
    // A 400 by 200 image in a 100 by 100 box becomes 100 by 50, centred with 25 free above and
    // below.
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    return target;
}

// A text style's font, resolved once per page.
struct FontSlot {
    explicit FontSlot(const TextStyle &style)
        : font(style.layoutFont())
        , metrics(font)
        , raw(QRawFont::fromFont(font))
    {
    }
    // Declared first because members initialise in declaration order and the other two are built
    // from it.
    QFont font;
    QFontMetricsF metrics;
    QRawFont raw;
};

// Glyphs and kerned advances of a text that needs no shaping (Latin letters, digits and
// punctuation, all present in the font): drawn as a glyph run, which skips text layout and makes
// PDF output several times faster. Returns false when the text needs the full text engine.
bool simpleGlyphs(const QRawFont &font, QStringView text, QVarLengthArray<quint32, 64> &glyphs,
    QVarLengthArray<QPointF, 64> &advances)
{
    if (!font.isValid())
        return false;
    for (QChar c : text) {
        // U+0300 begins the combining marks; from there on, and for control characters, the full
        // engine does the work. So a text with a euro sign (U+20AC) is not simple.
        if (c.unicode() >= 0x0300 || c.unicode() < 0x20)
            return false;
    }
    const int length = static_cast<int>(text.size());
    glyphs.resize(length);
    int count = length;
    if (!font.glyphIndexesForChars(text.data(), length, glyphs.data(), &count) || count != length)
        return false;
    for (quint32 glyph : glyphs) {
        // Glyph 0 means the font lacks the character; drawText can take it from a fallback font.
        if (glyph == 0)
            return false;
    }
    advances.resize(count);
    return font.advancesForGlyphIndexes(glyphs.data(), advances.data(), count, QRawFont::KernedAdvances);
}

// A formatted number: digits with grouping and decimal marks, and a sign or parentheses. Cut at
// its frame it would read as another amount.
bool isNumberText(QStringView text)
{
    bool digits = false;
    for (QChar c : text) {
        if (c.isDigit())
            digits = true;
        else if (!QStringView(u" .,-+()").contains(c))
            return false;
    }
    // 1.234,56 and (10) count as numbers; 12/05 does not because of the slash, nor does a lone
    // dash, which has no digit.
    return digits;
}

// What a number too wide for its frame prints instead, as spreadsheet programs do: as many '#'
// as fit (at least one, so the overflow is never invisible).
QString overflowMark(const QFontMetricsF &metrics, double width)
{
    const double hash = metrics.horizontalAdvance(QLatin1Char('#'));
    // With a width of 23 and a '#' 5.5 wide, 23 / 5.5 is cut to 4 marks.
    const int count = hash > 0 ? int(width / hash) : 1;
    return QString(std::max(count, 1), QLatin1Char('#'));
}

double textAdvance(
    const FontSlot &slot, QStringView text, bool simple, const QVarLengthArray<QPointF, 64> &advances)
{
    if (!simple)
        return slot.metrics.horizontalAdvance(text.toString());
    double advance = 0;
    for (const QPointF &step : advances)
        advance += step.x();
    return advance;
}

} // namespace

void ReportPainter::paintPage(const ReportDocument &document, int pageIndex, QPainter &painter,
    double dotsPerInchX, double dotsPerInchY)
{
    const ReportPage &page = document.page(pageIndex);
    painter.save();
    painter.scale(
        UnitConverter::layoutToDeviceScale(dotsPerInchX), UnitConverter::layoutToDeviceScale(dotsPerInchY));
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    std::vector<std::unique_ptr<FontSlot>> fonts(document.textStyleCount());
    const FontSlot *currentFont = nullptr;
    QColor currentColour;
    QVarLengthArray<quint32, 64> glyphs;
    QVarLengthArray<QPointF, 64> advances;
    QGlyphRun run;
    for (const ReportPrimitive &item : page.items()) {
        const QRectF box = UnitConverter::toLayoutUnits(item.rect());
        switch (item.kind) {
        case PrimitiveKind::Text: {
            const TextStyle &style = document.textStyle(item.style);
            auto &slot = fonts[item.style];
            if (!slot)
                slot = std::make_unique<FontSlot>(style);
            if (currentFont == nullptr || currentFont->font != slot->font) {
                painter.setFont(slot->font);
                currentFont = slot.get();
            }
            if (currentColour != style.colour || painter.pen().style() == Qt::NoPen) {
                painter.setPen(style.colour);
                currentColour = style.colour;
            }
            QStringView text = page.text(item);
            bool simple = simpleGlyphs(slot->raw, text, glyphs, advances);
            double advance = textAdvance(*slot, text, simple, advances);
            // Declared outside the branch because text becomes a view of it and is read until the
            // item is drawn.
            QString mark;
            if (advance > box.width() + 0.5 && isNumberText(text)) {
                mark = overflowMark(slot->metrics, box.width());
                text = mark;
                simple = simpleGlyphs(slot->raw, text, glyphs, advances);
                advance = textAdvance(*slot, text, simple, advances);
            }
            double x = box.left();
            // With an advance of 120 in a box from 200 to 300, right alignment starts at 180, so
            // clipping then removes the start of the text, not its end.
            if (style.alignment == HorizontalAlignment::Right)
                x = box.right() - advance;
            else if (style.alignment == HorizontalAlignment::Centre)
                x = box.left() + (box.width() - advance) / 2;
            // Text is drawn from its baseline; adding the ascent puts the top of the line at the
            // top of the box.
            const QPointF baseline(x, box.top() + slot->metrics.ascent());
            // Other text is cut at its frame; clipping only when it overflows keeps PDFs small.
            const bool clip = advance > box.width() + 0.5 || slot->metrics.height() > box.height() + 0.5;
            // Saved after the font and pen are set, so restore brings back just those and the
            // remembered font and colour still hold.
            if (clip) {
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
            }
            if (simple) {
                QList<QPointF> positions(glyphs.size());
                // Advances of 6, 5 and 7 give positions 0, 6 and 11.
                double offset = 0;
                for (qsizetype i = 0; i < glyphs.size(); ++i) {
                    positions[i] = QPointF(offset, 0);
                    offset += advances[i].x();
                }
                run.setRawFont(slot->raw);
                run.setGlyphIndexes(QList<quint32>(glyphs.begin(), glyphs.end()));
                run.setPositions(positions);
                run.setUnderline(style.underline);
                painter.drawGlyphRun(baseline, run);
            } else {
                painter.drawText(baseline, text.toString());
            }
            if (clip)
                painter.restore();
            break;
        }
        case PrimitiveKind::Line: {
            const GraphicStyle &style = document.graphicStyle(item.style);
            painter.setPen(outlinePen(style));
            // A height of 0 gives a horizontal line, a width of 0 a vertical one.
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        }
        case PrimitiveKind::Rect: {
            const GraphicStyle &style = document.graphicStyle(item.style);
            painter.setPen(outlinePen(style));
            painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush(Qt::NoBrush));
            if (style.rounded) {
                const double radius = std::min(box.width(), box.height()) / 8;
                painter.drawRoundedRect(box, radius, radius);
            } else {
                painter.drawRect(box);
            }
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case PrimitiveKind::Image: {
            const QImage &image = document.image(item.style);
            painter.drawImage(imageTarget(box, image, item.flag), image);
            break;
        }
        case PrimitiveKind::CheckBox:
            paintCheckBox(painter, box, item.flag);
            break;
        }
        // Lines, rectangles and check boxes change the pen, so the remembered colour no longer
        // matches it; an invalid colour makes the next text set its pen again.
        if (item.kind != PrimitiveKind::Text)
            currentColour = QColor();
    }
    painter.restore();
}

} // namespace mc
