#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace mc {

class SelectionGridModel;

// Paints the multi-selection grid's cells with CellColors (the current row white on dark blue,
// inactive rows red while the active-state filter is shown) and ticks or unticks a row when its
// check-box cell is pressed.
class SelectionCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // activeStateShown tells whether the active-state filter is shown; ativoText gives a row's text
    // in the active-flag column.
    SelectionCellDelegate(SelectionGridModel *model, std::function<bool()> activeStateShown,
        std::function<QString(int row)> ativoText, QObject *parent = nullptr);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    SelectionGridModel *m_model;
    std::function<bool()> m_activeStateShown;
    std::function<QString(int row)> m_ativoText;
};

} // namespace mc
