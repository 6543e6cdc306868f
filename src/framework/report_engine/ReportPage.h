#pragma once

#include "ReportPrimitive.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace mc {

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

private:
    std::vector<ReportPrimitive> m_items;
    QString m_text;
};

} // namespace mc
