/*
 * Looks a band's elements up by exact name; among duplicates the first added wins.
 */
#include "ReportBand.h"

namespace mc {

ReportElement *ReportBand::find(const QString &name) const
{
    for (const auto &element : m_elements) {
        if (element->name() == name)
            return element.get();
    }
    return nullptr;
}

} // namespace mc
