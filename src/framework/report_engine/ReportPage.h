#pragma once

#include "ReportPrimitive.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace mc {

// Texts printed by one band on a page, [first, end) of the page's items, and the key of the row
// they were printed for. Those whose element has a drill column (ReportDocument::drillColumn)
// are drill cells.
struct DrillSpan {
    quint32 first = 0;
    quint32 end = 0;
    quint32 keyOffset = 0;
    quint32 keyLength = 0;
};

// The primitives of one generated page, in painting order, and the characters of its texts.
class ReportPage {
public:
    const std::vector<ReportPrimitive> &items() const { return m_items; }
    QStringView text(const ReportPrimitive &item) const;

    // Appends a primitive; for a text the characters are stored in the page's pool.
    void add(ReportPrimitive item, QStringView text = {});
    // Gives the text primitive at index new characters (page totals known only at the end).
    void replaceText(std::size_t index, QStringView text);
    // Releases spare capacity once the page is complete.
    void squeeze();

    // Records that items [first, end) were printed for the row named rowKey.
    void addDrillSpan(std::size_t first, std::size_t end, QStringView rowKey);
    const std::vector<DrillSpan> &drillSpans() const { return m_drillSpans; }
    QStringView rowKey(const DrillSpan &span) const;

private:
    std::vector<ReportPrimitive> m_items;
    std::vector<DrillSpan> m_drillSpans;
    QString m_text;
};

} // namespace mc
