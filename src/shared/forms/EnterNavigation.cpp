/*
 * Decides what Enter means for the focused control, keeping no state between calls. A form's event
 * filter first asks enterTarget whether the event concerns it, then lets apply look for a grid or
 * text box around the control. Only the grid case is carried out here; the other results just tell
 * the form what to do.
 */
#include "EnterNavigation.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace mc {

namespace {

template <typename T> T *enclosing(QWidget *widget, const QWidget *window)
{
    // Starts at the widget itself and climbs, so a cell editor inside a grid finds that grid.
    for (QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        if (auto *typed = qobject_cast<T *>(w))
            return typed;
    }
    return nullptr;
}

// Moves the grid's current cell to the next visible column of its row, wrapping to the first.
void selectNextColumn(QTableView &grid)
{
    const QAbstractItemModel *model = grid.model();
    if (!model || model->columnCount() == 0 || model->rowCount() == 0)
        return;
    const int columns = model->columnCount();
    const QModelIndex current = grid.currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // Without a current cell the search starts at -1, so its first step tries column 0 of row 0.
    int column = current.isValid() ? current.column() : -1;
    // With 4 columns, column 3 hidden and column 2 current, it tries 3, then stops at 0. The step
    // limit ends the loop even if all columns are hidden.
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!grid.isColumnHidden(column))
            break;
    }
    grid.setCurrentIndex(model->index(row, column));
}

} // namespace

bool EnterNavigation::isEnter(const QKeyEvent &key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Shift is not in the mask, so Shift+Enter counts as Enter.
    return enter && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QWidget *EnterNavigation::enterTarget(QObject *watched, QEvent *event, const QWidget *window)
{
    if (event->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent *>(event)))
        return nullptr;
    QWidget *focused = QApplication::focusWidget();
    if (!focused || watched != focused || focused->window() != window)
        return nullptr;
    return focused;
}

EnterNavigation::Action EnterNavigation::apply(QWidget *focused, const QWidget *window)
{
    if (auto *grid = enclosing<QTableView>(focused, window)) {
        selectNextColumn(*grid);
        return Action::NextGridColumn;
    }
    // QPlainTextEdit does not derive from QTextEdit, so both must be asked for.
    if (enclosing<QPlainTextEdit>(focused, window) || enclosing<QTextEdit>(focused, window))
        return Action::LineBreak;
    return Action::NextControl;
}

} // namespace mc
