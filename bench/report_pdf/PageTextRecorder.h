#pragma once

#include "PageSink.h"

#include <QDataStream>
#include <QFile>

#include <vector>

namespace mc {

// Writes what the pages show into a file, page by page, for a bare drawing loop to draw again:
// texts at their baselines and lines, in layout units (1/1200 inch) from the paper's top left
// corner, alignment already applied. Records, through QDataStream:
//   page size   kPageSize, width and height in millimetres (double), orientation (int), once
//   text style  kStyle, index (quint16), family, pixel size (int), bold, italic, underline, rgba
//   text        kText, style index (quint16), baseline x, y (double), text (QString)
//   line        kLine, x1, y1, x2, y2, pen width (double), rgba
//   end of page kEndOfPage
class PageTextRecorder : public PageSink {
public:
    enum Record : quint8 { kPageSize, kStyle, kText, kLine, kEndOfPage };

    explicit PageTextRecorder(const QString &fileName);
    void addPage(const ReportDocument &document, int pageIndex) override;
    // Flushes the file; false when any write failed.
    bool finish();
    int pages() const { return m_pages; }

private:
    QFile m_file;
    QDataStream m_out;
    std::vector<bool> m_stylesWritten;
    int m_pages = 0;
};

} // namespace mc
