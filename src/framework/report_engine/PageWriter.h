#pragma once

#include "ReportDocument.h"
#include "ReportElement.h"
#include "TextMeasurer.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace mc {

class ReportMemo;
class ReportTextElement;

// Turns elements placed on a page into primitives of the page model: texts (wrapped and cut as
// their element says), backgrounds and borders, lines, boxes, images and check boxes. Frames are
// in millimetres from the paper's top left corner.
class PageWriter {
public:
    PageWriter(ReportDocument &document, TextMeasurer &measurer);

    void setPage(ReportPage *page, int pageIndex);
    // A text element showing text; an empty text prints only the background and border.
    void text(const ReportTextElement &element, BandKind band, const QRectF &frame, const QString &text);
    // Lines first .. first + count - 1 of a stretching memo, from the top of frame.
    void memoLines(const ReportMemo &element, BandKind band, const QRectF &frame, const QStringList &lines,
        int first, int count);
    // A line, shape, image or check box.
    void graphic(const ReportElement &element, BandKind band, const QRectF &frame);

    // Texts written with a placeholder for the page total, by page index and item index.
    const std::vector<std::pair<int, std::size_t>> &pageTotals() const { return m_pageTotals; }

private:
    void box(const ReportTextElement &element, BandKind band, const QRectF &frame);

    ReportDocument &m_document;
    TextMeasurer &m_measurer;
    ReportPage *m_page = nullptr;
    int m_pageIndex = 0;
    std::vector<std::pair<int, std::size_t>> m_pageTotals;
};

} // namespace mc
