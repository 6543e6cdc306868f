/*
 * Looks up bands by kind and elements by name; when a name occurs in several bands, the first in
 * the order title, header, detail, footer, summary wins.
 */
#include "ReportLayout.h"

namespace mc {

ReportLayout::ReportLayout(QString name)
    : m_name(std::move(name))
{
    m_title.setVisible(false);
}

ReportBand &ReportLayout::band(BandKind kind)
{
    // The switch lives in the const overload alone; the cast is legal because the band belongs to
    // this non-const object.
    return const_cast<ReportBand &>(std::as_const(*this).band(kind));
}

const ReportBand &ReportLayout::band(BandKind kind) const
{
    switch (kind) {
    case BandKind::Title:
        return m_title;
    case BandKind::Header:
        return m_header;
    case BandKind::Detail:
        return m_detail;
    case BandKind::Footer:
        return m_footer;
    case BandKind::Summary:
        return m_summary;
    }
    return m_detail;
}

ReportElement *ReportLayout::find(const QString &name) const
{
    for (const ReportBand *band : { &m_title, &m_header, &m_detail, &m_footer, &m_summary }) {
        if (ReportElement *element = band->find(name))
            return element;
    }
    return nullptr;
}

} // namespace mc
