#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mc {

// How the multi-selection dialog lays a statement's columns on its fixed grid: a check-box
// column (0), nine data columns (1 to 9) and a hidden column for the active flag (10).
//
// In multi-selection mode field i lands on grid column i (field 0, SEL, on the check-box column);
// in single-selection mode on grid column i + 1. A field landing past column 10 does not fit.
// The search-column list offers every field but the active flag and SEL.
class SelectionGridPlan {
public:
    static constexpr int gridColumns = 11;
    static constexpr int lastDataColumn = 9;

    // Throws mc::Error when the fields do not fit the grid or, in multi-selection mode, when the
    // first field is not SEL (it carries the ticks).
    SelectionGridPlan(const QStringList &fieldNames, const QString &activeFieldName, bool multipleSelection);

    // Field of the active flag (upper-cased name equal to activeFieldName, the later one when it
    // occurs twice); -1 when none.
    int activeField() const { return m_activeField; }
    // Field SEL; -1 in single-selection mode.
    int selField() const { return m_selField; }
    // Whether the grid shows field i.
    bool isFieldVisible(int field) const { return m_visible.at(field); }
    // Entries of the search-column list, in field order.
    const QStringList &searchColumns() const { return m_searchColumns; }
    // More than three columns besides the active flag (SEL counted): fit columns to their
    // contents; otherwise they share the grid's width.
    bool fitsColumnsToContents() const { return m_fitToContents; }

private:
    int m_activeField = -1;
    int m_selField = -1;
    QList<bool> m_visible;
    QStringList m_searchColumns;
    bool m_fitToContents = false;
};

} // namespace mc
