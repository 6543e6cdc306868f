/*
 * Stores the paper upright and applies the orientation only when a size or layout is asked for, so
 * turning the page leaves the stored sides as they are.
 */
#include "PageSetup.h"

#include <QMarginsF>
#include <QSizeF>

namespace mc {

void PageSetup::setPaperSize(Millimetres uprightWidth, Millimetres uprightHeight)
{
    m_paperWidth = uprightWidth;
    m_paperHeight = uprightHeight;
}

Millimetres PageSetup::pageWidth() const
{
    return m_orientation == QPageLayout::Landscape ? m_paperHeight : m_paperWidth;
}

Millimetres PageSetup::pageHeight() const
{
    return m_orientation == QPageLayout::Landscape ? m_paperWidth : m_paperHeight;
}

void PageSetup::setMargins(Millimetres top, Millimetres bottom, Millimetres left, Millimetres right)
{
    m_top = top;
    m_bottom = bottom;
    m_left = left;
    m_right = right;
}

QPageSize PageSetup::pageSize() const
{
    return QPageSize(QSizeF(m_paperWidth.value(), m_paperHeight.value()), QPageSize::Millimeter, QString(),
        QPageSize::FuzzyMatch);
}

QPageLayout PageSetup::pageLayout() const
{
    // The upright size goes in together with the orientation because QPageLayout swaps the sides
    // itself; a size already turned would be turned twice.
    return QPageLayout(pageSize(), m_orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace mc
