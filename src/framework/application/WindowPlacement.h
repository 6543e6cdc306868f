#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace mc {

// Where a window opens. Every window of the library is owned by the application's hidden window,
// which never shows and sits at the screen's top-left; Qt would centre dialogs on it. These calls,
// made just before a window first appears, place it on the screen or on the window the user was in.
class WindowPlacement {
public:
    // Centres window on the available area of the screen the user is working on (the active
    // window's screen, else the primary one).
    static void centerOnScreen(QWidget *window);
    // Centres window on the window that was active when it opened; on the screen when there is
    // none, or when that window is window itself or a window that is not shown.
    static void centerOnActiveWindow(QWidget *window);

    // Top-left of a frame of frameSize centred on reference, moved back inside available so its
    // title bar and left edge stay on the screen.
    static QPoint centredTopLeft(const QSize &frameSize, const QRect &reference, const QRect &available);

private:
    static void belongTo(QWidget *window, const QWidget *caller);
    static void place(QWidget *window, const QRect &reference, const QRect &available);
};

} // namespace mc
