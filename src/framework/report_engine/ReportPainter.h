#pragma once

class QPainter;

namespace mc {

class ReportDocument;

// The one paint routine of every device: the viewer, printers and PDF files.
class ReportPainter {
public:
    // Paints page pageIndex (from 0) with the paper's top left corner at the painter's origin, on
    // a device of dotsPerInchX by dotsPerInchY (a zoomed preview passes its zoomed resolution).
    // The painter's state is left as it was.
    static void paintPage(const ReportDocument &document, int pageIndex, QPainter &painter,
        double dotsPerInchX, double dotsPerInchY);
};

} // namespace mc
