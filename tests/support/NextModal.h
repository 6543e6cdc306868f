#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace mc::test {

// Runs action on the next modal window of type T, then closes it. The window is awaited, not
// expected at once: on a slow machine a progress window may be the modal one first. Gives up
// after a minute, leaving *seen false.
template <typename T> void onNextModal(std::function<void(T &)> action, bool *seen)
{
    *seen = false;
    auto *poll = new QTimer;
    const QDeadlineTimer deadline(60000);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, action, seen] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window && !deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        if (!window)
            return;
        *seen = true;
        action(*window);
        window->close();
    });
    poll->start(5);
}

} // namespace mc::test
