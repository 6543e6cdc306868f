#pragma once

#include "ReportElement.h"
#include "TextStyle.h"

#include <QColor>

namespace mc {

// Common settings of every element that prints text. Text never spills out of the frame: what
// does not fit is cut at the frame's edges (memos stretch instead), except a number, which prints
// as a row of '#' rather than as other digits.
class ReportTextElement : public ReportElement {
public:
    using ReportElement::ReportElement;

    TextStyle &style() { return m_style; }
    const TextStyle &style() const { return m_style; }
    void setStyle(const TextStyle &style) { m_style = style; }

    // Width of the border drawn around the frame, in points; 0 draws none.
    double frameWidth() const { return m_frameWidth; }
    void setFrameWidth(double points) { m_frameWidth = points; }
    // Breaks the text into lines at word boundaries to fit the frame's width.
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    // A transparent element paints no background.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    QColor backgroundColour() const { return m_background; }
    void setBackgroundColour(QColor colour) { m_background = colour; }
    // An auto-sized element grows its width to fit its text on one line (off unless set).
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }

private:
    TextStyle m_style;
    double m_frameWidth = 0.0;
    bool m_wordWrap = false;
    bool m_transparent = true;
    QColor m_background = Qt::white;
    bool m_autoSize = false;
};

} // namespace mc
