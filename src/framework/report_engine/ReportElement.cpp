/*
 * Sets an element's band-relative frame in one call and gives it back as plain millimetre numbers
 * for Qt.
 */
#include "ReportElement.h"

namespace mc {

void ReportElement::setGeometry(Millimetres left, Millimetres top, Millimetres width, Millimetres height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

QRectF ReportElement::frame() const
{
    return QRectF(m_left.value(), m_top.value(), m_width.value(), m_height.value());
}

} // namespace mc
