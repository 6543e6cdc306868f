/*
 * Keeps the characters of a page's texts in one string that only grows, addressed by offset and
 * length.
 */
#include "ReportPage.h"

namespace mc {

QStringView ReportPage::text(const ReportPrimitive &item) const
{
    return QStringView(m_text).mid(item.textOffset, item.textLength);
}

void ReportPage::add(ReportPrimitive item, QStringView text)
{
    item.textOffset = static_cast<quint32>(m_text.size());
    item.textLength = static_cast<quint32>(text.size());
    m_text.append(text);
    m_items.push_back(item);
}

void ReportPage::replaceText(std::size_t index, QStringView text)
{
    ReportPrimitive &item = m_items.at(index);
    // The old characters stay in the pool, unused, so the offsets of the other primitives still
    // hold.
    item.textOffset = static_cast<quint32>(m_text.size());
    item.textLength = static_cast<quint32>(text.size());
    m_text.append(text);
}

void ReportPage::squeeze()
{
    m_items.shrink_to_fit();
    m_text.squeeze();
}

} // namespace mc
