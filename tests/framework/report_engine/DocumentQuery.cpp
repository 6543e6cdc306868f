/*
 * Picks out of a report document what a given element printed, matching by element name. The scan
 * of one page for texts is the base: the whole-document search joins its results page by page, and
 * the count is the size of its result. Primitives of a chosen kind are gathered by a similar scan
 * of their own.
 */
#include "DocumentQuery.h"

namespace docquery {

std::vector<FoundText> textsOnPage(const mc::ReportDocument &document, int page, const QString &element)
{
    std::vector<FoundText> found;
    const mc::ReportPage &content = document.page(page);
    for (const mc::ReportPrimitive &item : content.items()) {
        // A name that matches nothing gives an empty result, not an error, so a misspelt element
        // looks like one that printed nothing.
        if (item.kind == mc::PrimitiveKind::Text && document.elementName(item.element) == element)
            found.push_back(FoundText { content.text(item).toString(), item.rect(), item.band, page });
    }
    return found;
}

std::vector<FoundText> texts(const mc::ReportDocument &document, const QString &element)
{
    std::vector<FoundText> found;
    for (int page = 0; page < document.pageCount(); ++page) {
        auto onPage = textsOnPage(document, page, element);
        found.insert(found.end(), onPage.begin(), onPage.end());
    }
    return found;
}

std::vector<mc::ReportPrimitive> primitives(
    const mc::ReportDocument &document, int page, const QString &element, mc::PrimitiveKind kind)
{
    std::vector<mc::ReportPrimitive> found;
    for (const mc::ReportPrimitive &item : document.page(page).items()) {
        if (item.kind == kind && document.elementName(item.element) == element)
            found.push_back(item);
    }
    return found;
}

int countOnPage(const mc::ReportDocument &document, int page, const QString &element)
{
    // Counts text runs, so an element printing two texts in a row counts twice.
    return static_cast<int>(textsOnPage(document, page, element).size());
}

} // namespace docquery
