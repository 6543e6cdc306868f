/*
 * Keeps the open branch as a stack: each key pops the entries that are not its ancestors, and the
 * number left is its level.
 */
#include "PrefixOutline.h"

namespace mc {

bool PrefixOutline::isAncestor(const QString &ancestor, const QString &key) const
{
    // The size test comes first because it keeps at() within the key.
    return key.size() > ancestor.size() && key.at(ancestor.size()) == m_separator && key.startsWith(ancestor);
}

int PrefixOutline::levelOf(const QString &key)
{
    while (!m_ancestors.isEmpty() && !isAncestor(m_ancestors.last(), key))
        m_ancestors.removeLast();
    const int level = int(m_ancestors.size());
    m_ancestors << key;
    return level;
}

} // namespace mc
