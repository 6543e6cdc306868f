/*
 * Quits the application once no window is visible. An application-wide event filter notices
 * windows being hidden or destroyed and schedules a check, which runs from the event loop after
 * the current events.
 */
#include "LastWindowWatcher.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace mc {

LastWindowWatcher::LastWindowWatcher(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
    // A window that never opened leaves nothing to wait for.
    scheduleCheck();
}

bool LastWindowWatcher::anyWindowShown()
{
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        // Windows with this attribute count as visible for Qt without appearing on the screen.
        if (window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen))
            return true;
    }
    return false;
}

bool LastWindowWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Hide || event->type() == QEvent::Destroy) && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow())
        scheduleCheck();
    return QObject::eventFilter(watched, event);
}

void LastWindowWatcher::scheduleCheck()
{
    // Several windows closing together share one check.
    if (m_checkPending)
        return;
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        if (!anyWindowShown())
            QCoreApplication::quit();
    });
}

} // namespace mc
