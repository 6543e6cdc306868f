/*
 * Picks the Enter action by walking up the parent chain from the focused widget; actionFor() only
 * classifies, and moving a grid's cell is left to selectNextColumn().
 */
#include "EnterNavigation.h"

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace mc {

namespace {

// The walk ends before window itself, so window is not matched even when it is a T; a null widget
// gives null.
template <typename T> T *enclosing(QWidget *widget, const QWidget *window)
{
    for (QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        if (auto *typed = qobject_cast<T *>(w))
            return typed;
    }
    return nullptr;
}

} // namespace

QTableView *EnterNavigation::enclosingGrid(QWidget *focused, const QWidget *window)
{
    return enclosing<QTableView>(focused, window);
}

EnterNavigation::Action EnterNavigation::actionFor(QWidget *focused, const QWidget *window)
{
    // Asked before the text boxes, so a text editor open inside a grid cell still counts as the
    // grid.
    if (enclosingGrid(focused, window))
        return Action::NextGridColumn;
    if (enclosing<QPlainTextEdit>(focused, window) || enclosing<QTextEdit>(focused, window))
        return Action::LineBreak;
    return Action::NextControl;
}

void EnterNavigation::selectNextColumn(QTableView &grid)
{
    const QAbstractItemModel *model = grid.model();
    if (!model || model->columnCount() == 0 || model->rowCount() == 0)
        return;
    const int columns = model->columnCount();
    const QModelIndex current = grid.currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // From -1 the first step lands on column 0; with 3 columns, (2 + 1) % 3 wraps to 0.
    int column = current.isValid() ? current.column() : -1;
    // One full turn at most, so the loop ends even with every column hidden.
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!grid.isColumnHidden(column))
            break;
    }
    grid.setCurrentIndex(model->index(row, column));
}

} // namespace mc
