#pragma once

#include <QObject>

namespace mc {

// Ends the event loop when no window is left on the screen. Qt's own rule (quit on the last
// window closed) never fires for the plug-in's windows: they belong to the library's hidden owner
// window, so Qt takes them for secondary windows and the process would outlive them.
class LastWindowWatcher : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application from now on.
    explicit LastWindowWatcher(QObject *parent = nullptr);

    // True while some window is shown (the library's hidden owner window does not count).
    static bool anyWindowShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Looks once the events in flight have run, so a window that replaces another is seen.
    void scheduleCheck();

    bool m_checkPending = false;
};

} // namespace mc
