/*
 * Paints list cells in colours chosen from the current row and the active state, and lets a left
 * press in the check column toggle its tick. The two callbacks are asked at paint time, so a
 * repaint follows their latest answers. Ticks are written through the model's setData; the
 * delegate holds no tick state of its own.
 */
#include "SelectionCellDelegate.h"

#include "CellColors.h"
#include "SelectionGridModel.h"

#include <QMouseEvent>
#include <QPainter>

namespace mc {

SelectionCellDelegate::SelectionCellDelegate(SelectionGridModel *model,
    std::function<bool()> activeStateShown, std::function<QString(int row)> ativoText, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_activeStateShown(std::move(activeStateShown))
    , m_ativoText(std::move(ativoText))
{
}

void SelectionCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool current = option.state & QStyle::State_Selected;
    const bool activeShown = m_activeStateShown();
    const CellColors colors
        = CellColors::of(current, activeShown, activeShown ? m_ativoText(index.row()) : QString());
    QStyleOptionViewItem cell(option);
    // With the selected flag left on, the style would draw its own highlight over the background
    // filled below.
    cell.state &= ~QStyle::State_Selected;
    cell.palette.setColor(QPalette::Text, colors.text);
    cell.palette.setColor(QPalette::HighlightedText, colors.text);
    // The tick is drawn in the text colour on the base colour: on the highlighted row a white
    // tick would vanish in its white box.
    if (m_model->isCheckColumn(index)) {
        cell.palette.setColor(QPalette::Text, QColor(Qt::black));
        cell.palette.setColor(QPalette::Base, QColor(Qt::white));
    }
    if (colors.background.isValid())
        painter->fillRect(option.rect, colors.background);
    QStyledItemDelegate::paint(painter, cell, index);
}

bool SelectionCellDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!m_model->isCheckColumn(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        // Anything but Checked counts as not ticked, so a missing or partial state becomes
        // Checked.
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    case QEvent::MouseButtonRelease:
        // The press did the work; the release must not toggle it back.
        return true;
    // A double click comes as press, release, MouseButtonDblClick, release. The third event lands
    // here, so two quick clicks toggle the tick once.
    default:
        return false;
    }
}

} // namespace mc
