#pragma once

#include <QString>
#include <QStringList>

namespace mc {

// Outline levels of report lines listed in tree order, where a line's ancestors are the lines whose
// key, followed by the separator, begins its key (account classifications: "1.1" is an ancestor
// of "1.1.01", not of "1.10"). A line's level is the number of its ancestors listed above it, so
// with every ancestor listed it is the line's depth less one ("1" is 0, "1.1.01" is 2), and a
// line whose parent is missing (not rolled up, filtered out) folds into its nearest listed
// ancestor, never into an unrelated line above it.
class PrefixOutline {
public:
    explicit PrefixOutline(QChar separator)
        : m_separator(separator)
    {
    }

    // The level of the next line.
    int levelOf(const QString &key);

private:
    bool isAncestor(const QString &ancestor, const QString &key) const;

    QChar m_separator;
    QStringList m_ancestors; // the open branch of the tree, outermost first
};

} // namespace mc
