#pragma once

#include "ReportBand.h"
#include "ReportDataText.h"
#include "ReportLabel.h"
#include "ReportLine.h"
#include "ReportMemo.h"

namespace mc {

// Places the elements of a report's bands: positions and sizes in millimetres from the
// band's top left, texts in Arial.
class LayoutBuilder {
public:
    explicit LayoutBuilder(ReportBand &band)
        : m_band(band)
    {
    }

    ReportLabel &label(const QString &name, const QString &caption, double left, double top, double width,
        double pointSize, HorizontalAlignment alignment = HorizontalAlignment::Left);
    ReportDataText &data(const QString &name, const QString &pipeline, const QString &field, double left,
        double top, double width, double pointSize,
        HorizontalAlignment alignment = HorizontalAlignment::Left);
    // A field's text wrapped at word boundaries, growing downwards (its band must stretch too).
    ReportMemo &memo(const QString &name, const QString &pipeline, const QString &field, double left,
        double top, double width, double pointSize);
    ReportLine &line(const QString &name, double top, double width);
    ReportBand &band() { return m_band; }

    // Height of one line of text of that size.
    static double textHeight(double pointSize) { return pointSize * 0.3528 * 1.25; }

private:
    ReportBand &m_band;
};

} // namespace mc
