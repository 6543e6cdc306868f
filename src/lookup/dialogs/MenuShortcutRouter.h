#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace mc {

// Gives a window's pop-up menus their shortcuts the way the search dialogs want them: a menu is
// attached to a control, its shortcuts work while the focus is in that control or in a control
// inside it, and the menu nearest to the focused control wins. A matching item that is disabled
// swallows the key (it stays inert); a menu without a matching item lets the next one outward
// try. Keys no menu wants reach the focused control as usual.
//
// Qt's own shortcut contexts cannot express "nearest wins": two attached menus with the same key
// would be ambiguous and neither would fire.
class MenuShortcutRouter : public QObject {
    Q_OBJECT
public:
    explicit MenuShortcutRouter(QWidget *window);

    // Attaches menu to control (also as the control's context menu).
    void attach(QWidget *control, QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> control;
        QPointer<QMenu> menu;
    };

    QWidget *m_window;
    QList<Binding> m_bindings;
};

} // namespace mc
