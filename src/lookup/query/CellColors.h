#pragma once

#include <QColor>
#include <QString>

namespace mc {

// Colours of a cell of the multi-selection grid. The current row is white on dark blue; other
// rows are black, or red for a row that is not active while the active-state filter is shown.
// An invalid background means the grid's own.
struct CellColors {
    QColor text;
    QColor background;

    static QColor selectedBackground() { return QColor(10, 36, 106); }
    // ativoText: the row's text in the active-flag column ("1" for an active row).
    static CellColors of(bool currentRow, bool activeStateShown, const QString &ativoText);
};

} // namespace mc
