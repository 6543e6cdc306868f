/*
 * Filters the key presses of the whole application and hands those that belong to one window to
 * the pop-up menus attached to its controls. attach records the pairs; eventFilter walks from the
 * widget that got the key out to the window and stops at the first action whose shortcut matches.
 */
#include "MenuShortcutRouter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace mc {

namespace {

// Enter on the keypad is Enter.
QKeySequence pressedKey(const QKeyEvent &event)
{
    // Qt flags keypad keys with KeypadModifier; left in, the sequence would differ from a plain
    // Key_Return shortcut.
    Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key() == Qt::Key_Enter ? Qt::Key_Return : event.key();
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

} // namespace

MenuShortcutRouter::MenuShortcutRouter(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

void MenuShortcutRouter::attach(QWidget *control, QMenu *menu)
{
    m_bindings.append({ control, menu });
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, menu,
        [control, menu](const QPoint &position) { menu->popup(control->mapToGlobal(position)); });
}

bool MenuShortcutRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    // The filter sits on the application, so it also sees keys meant for other windows.
    if (!m_window->isVisible() || (target != m_window && !m_window->isAncestorOf(target)))
        return false;
    const QKeySequence key = pressedKey(*static_cast<QKeyEvent *>(event));
    for (QWidget *control = target; control; control = control->parentWidget()) {
        for (const Binding &binding : std::as_const(m_bindings)) {
            // The QPointer turns null when its menu is deleted, and the binding is then passed
            // over.
            if (binding.control != control || !binding.menu)
                continue;
            for (QAction *action : binding.menu->actions()) {
                if (action->isSeparator() || action->shortcut() != key)
                    continue;
                if (action->isEnabled())
                    action->trigger();
                return true;
            }
        }
        // One step further would be the window's own parent, whose controls are not this router's
        // concern.
        if (control == m_window)
            break;
    }
    return false;
}

} // namespace mc
