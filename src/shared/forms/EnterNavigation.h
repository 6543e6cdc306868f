#pragma once

class QEvent;
class QKeyEvent;
class QObject;
class QTableView;
class QWidget;

namespace mc {

// What Enter does in a form, decided by the kind of control that has the focus: in a data grid it
// selects the next column, wrapping from the last to the first, and the grid still sees the key;
// in a multi-line text box it is a line break; anywhere else the form swallows it and moves the
// focus to the next control in tab order. Every base form with Enter navigation follows this rule.
class EnterNavigation {
public:
    enum class Action { NextControl, NextGridColumn, LineBreak };

    // Return or Enter without Ctrl, Alt or Meta.
    static bool isEnter(const QKeyEvent &key);
    // The focused control of window when event is an Enter key press delivered to it; null
    // otherwise. Only the first delivery counts: a key its control ignores travels on to the
    // control's parents, which are not the focus widget.
    static QWidget *enterTarget(QObject *watched, QEvent *event, const QWidget *window);
    // Carries out the rule for focused (a grid's cell editor counts as the grid; the search for the
    // enclosing control stops at window) and returns what it decided. NextControl is left to the
    // form, which alone can move its focus.
    static Action apply(QWidget *focused, const QWidget *window);
};

} // namespace mc
