/*
 * Keeps a report's pages and the tables they index. Each table pairs a vector, whose positions are
 * the 16-bit indexes handed out, with a hash from value to position; entries are not removed here,
 * so an index stays good while pages come and go.
 */
#include "ReportDocument.h"

#include "Error.h"

#include <limits>

namespace mc {

namespace {

template <typename Table, typename Index, typename Value>
quint16 intern(Table &table, Index &index, const Value &value)
{
    const auto found = index.constFind(value);
    if (found != index.cend())
        return *found;
    // The last position handed out is 65534; one more distinct value raises the error instead of
    // wrapping round to index 0.
    if (table.size() >= std::numeric_limits<quint16>::max())
        throw Error(QStringLiteral("O relatório usa estilos ou elementos demais."));
    const auto position = static_cast<quint16>(table.size());
    table.push_back(value);
    index.insert(value, position);
    return position;
}

} // namespace

ReportDocument::ReportDocument(const PageSetup &pageSetup)
    : m_pageSetup(pageSetup)
{
}

ReportPage &ReportDocument::addPage()
{
    // A deque keeps references to earlier pages valid when one is added at the end.
    return m_pages.emplace_back();
}

void ReportDocument::releasePage(int index)
{
    // Overwriting instead of erasing keeps the indexes of later pages unchanged.
    m_pages.at(index) = ReportPage();
}

quint16 ReportDocument::internTextStyle(const TextStyle &style)
{
    return intern(m_textStyles, m_textStyleIndex, style);
}

quint16 ReportDocument::internGraphicStyle(const GraphicStyle &style)
{
    return intern(m_graphicStyles, m_graphicStyleIndex, style);
}

quint16 ReportDocument::internElement(const QString &name)
{
    return intern(m_elementNames, m_elementIndex, name);
}

quint16 ReportDocument::addImage(const QImage &image)
{
    // The same picture printed on every page is stored once.
    const auto found = m_imageIndex.constFind(image.cacheKey());
    if (found != m_imageIndex.cend())
        return *found;
    if (m_images.size() >= std::numeric_limits<quint16>::max())
        throw Error(QStringLiteral("O relatório usa imagens demais."));
    const auto position = static_cast<quint16>(m_images.size());
    m_images.push_back(image);
    m_imageIndex.insert(image.cacheKey(), position);
    return position;
}

} // namespace mc
