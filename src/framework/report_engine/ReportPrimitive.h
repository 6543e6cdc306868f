#pragma once

#include "ReportBand.h"

#include <QRectF>

namespace mc {

enum class PrimitiveKind : quint8 { Text, Line, Rect, Image, CheckBox };

// One thing drawn on a page, positioned in millimetres from the paper's top left corner.
// Kept small because a long report holds millions of them:
// - Text: one line of text drawn at the top of the box (x, y, w, h) with its style's alignment
//   and cut at the box; the characters live in the page's text pool.
// - Line: from (x, y) to (x + w, y + h), with the pen of a graphic style.
// - Rect: the box, filled and outlined as its graphic style says.
// - Image: the box, showing one of the document's images; the flag says whether it keeps the
//   aspect ratio.
// - CheckBox: the box, ticked when the flag is set.
struct ReportPrimitive {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    quint32 textOffset = 0;
    quint32 textLength = 0;
    // Text: text style; Line and Rect: graphic style; Image: image index.
    quint16 style = 0;
    // Index of the element's name in the document.
    quint16 element = 0;
    PrimitiveKind kind = PrimitiveKind::Text;
    BandKind band = BandKind::Detail;
    bool flag = false;

    QRectF rect() const { return QRectF(x, y, w, h); }
};

} // namespace mc
