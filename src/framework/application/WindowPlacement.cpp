#include "WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace mc {

namespace {

// The window the user is in, when it is a real one on the screen.
QWidget *callerOf(const QWidget *window)
{
    QWidget *active = QApplication::activeWindow();
    if (!active || active == window || !active->isVisible() || active->testAttribute(Qt::WA_DontShowOnScreen))
        return nullptr;
    return active;
}

QScreen *screenFor(const QWidget *window)
{
    if (const QWidget *caller = callerOf(window))
        return caller->screen();
    return QGuiApplication::primaryScreen();
}

// Frame size of window: measured once it has been on the screen, else its client size plus the
// frame a shown window of the application has.
QSize frameSizeOf(const QWidget *window)
{
    if (window->testAttribute(Qt::WA_WState_Created) && window->frameGeometry() != window->geometry())
        return window->frameGeometry().size();
    QSize margins;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible()) {
            const QRect frame = other->frameGeometry();
            const QRect client = other->geometry();
            margins = QSize(frame.width() - client.width(), frame.height() - client.height());
            if (!margins.isEmpty())
                break;
        }
    }
    return window->size() + margins.expandedTo(QSize(0, 0));
}

} // namespace

QPoint WindowPlacement::centredTopLeft(const QSize &frameSize, const QRect &reference, const QRect &available)
{
    QPoint topLeft(reference.x() + (reference.width() - frameSize.width()) / 2,
        reference.y() + (reference.height() - frameSize.height()) / 2);
    if (available.isValid()) {
        topLeft.setX(qMin(topLeft.x(), available.right() + 1 - frameSize.width()));
        topLeft.setY(qMin(topLeft.y(), available.bottom() + 1 - frameSize.height()));
        topLeft.setX(qMax(topLeft.x(), available.left()));
        topLeft.setY(qMax(topLeft.y(), available.top()));
    }
    return topLeft;
}

void WindowPlacement::centerOnScreen(QWidget *window)
{
    belongTo(window, callerOf(window));
    const QScreen *screen = screenFor(window);
    if (!screen)
        return;
    place(window, screen->availableGeometry(), screen->availableGeometry());
}

void WindowPlacement::centerOnActiveWindow(QWidget *window)
{
    const QWidget *caller = callerOf(window);
    if (!caller) {
        centerOnScreen(window);
        return;
    }
    belongTo(window, caller);
    const QScreen *screen = caller->screen();
    place(window, caller->frameGeometry(), screen ? screen->availableGeometry() : QRect());
}

void WindowPlacement::belongTo(QWidget *window, const QWidget *caller)
{
    // Window managers keep a dialog over the window it belongs to and often centre it there
    // themselves; left to the hidden owner window, they would centre it on that one. With no
    // caller it belongs to none, and the window manager keeps the position given here.
    if (!window->isWindow() || window->testAttribute(Qt::WA_DontShowOnScreen))
        return;
    window->winId();
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(caller ? caller->windowHandle() : nullptr);
}

void WindowPlacement::place(QWidget *window, const QRect &reference, const QRect &available)
{
    // move() on a window places its frame's top-left.
    window->move(centredTopLeft(frameSizeOf(window), reference, available));
}

} // namespace mc
