#pragma once

#include "Millimetres.h"

#include <QPageLayout>
#include <QPageSize>

namespace mc {

// Paper and margins of a layout. The paper size is given upright (portrait); the orientation
// turns it. Sizes within a fraction of a millimetre of a standard paper are that paper.
class PageSetup {
public:
    Millimetres paperWidth() const { return m_paperWidth; }
    Millimetres paperHeight() const { return m_paperHeight; }
    void setPaperSize(Millimetres uprightWidth, Millimetres uprightHeight);
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }

    // Size of the page as printed, with the orientation applied.
    Millimetres pageWidth() const;
    Millimetres pageHeight() const;

    Millimetres topMargin() const { return m_top; }
    Millimetres bottomMargin() const { return m_bottom; }
    Millimetres leftMargin() const { return m_left; }
    Millimetres rightMargin() const { return m_right; }
    void setMargins(Millimetres top, Millimetres bottom, Millimetres left, Millimetres right);

    // The paper for a printer or PDF writer; margins are painted by the report itself.
    QPageSize pageSize() const;
    QPageLayout pageLayout() const;

private:
    Millimetres m_paperWidth { 210.0 };
    Millimetres m_paperHeight { 297.0 };
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    Millimetres m_top { 6.35 };
    Millimetres m_bottom { 6.35 };
    Millimetres m_left { 6.35 };
    Millimetres m_right { 6.35 };
};

} // namespace mc
