#pragma once

class QTableView;
class QWidget;

namespace mc {

// What Enter does in a form, decided by the kind of control that has the focus: in a data grid it
// selects the next column, wrapping from the last to the first, and the grid still sees the key;
// in a multi-line text box it is a line break; anywhere else the form swallows it and moves the
// focus to the next control in tab order.
class EnterNavigation {
public:
    enum class Action { NextControl, NextGridColumn, LineBreak };

    // focused may be a part of a control (a grid's cell editor counts as the grid); the search for
    // the enclosing control stops at window.
    static Action actionFor(QWidget *focused, const QWidget *window);
    // The grid around focused (itself or an ancestor below window), or null.
    static QTableView *enclosingGrid(QWidget *focused, const QWidget *window);
    // Moves the grid's current cell to the next visible column of its row, wrapping to the first.
    static void selectNextColumn(QTableView &grid);
};

} // namespace mc
