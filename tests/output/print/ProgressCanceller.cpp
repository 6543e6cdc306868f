/*
 * Works from inside the watched operation's event processing: a zero-interval timer has look()
 * poll the top-level windows, while a filter on the whole application counts Show events. The
 * filter also catches a window too brief for a poll to see.
 */
#include "ProgressCanceller.h"

#include "ProgressWindow.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

ProgressCanceller::ProgressCanceller(QString phase)
    : m_phase(std::move(phase))
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ProgressCanceller::look);
    m_timer.start();
    qApp->installEventFilter(this);
}

ProgressCanceller::~ProgressCanceller()
{
    qApp->removeEventFilter(this);
}

bool ProgressCanceller::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && qobject_cast<mc::ProgressWindow *>(watched))
        ++m_progressShown;
    return QObject::eventFilter(watched, event);
}

void ProgressCanceller::look()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto *progress = qobject_cast<mc::ProgressWindow *>(window)) {
            const QString text = progress->findChild<QLabel *>(QStringLiteral("L_Progresso"))->text();
            // Drops only consecutive repeats; a text that returns later is listed again.
            if (m_texts.isEmpty() || m_texts.last() != text)
                m_texts << text;
            if (!m_clicked && !m_phase.isEmpty() && text.startsWith(m_phase)) {
                // Set before the click, which may process events and enter look() again.
                m_clicked = true;
                QTest::mouseClick(
                    progress->findChild<QPushButton *>(QStringLiteral("B_Cancelar")), Qt::LeftButton);
            }
        } else if (window == QApplication::activeModalWidget()) {
            // The name is taken first, as closing may delete the window.
            m_otherWindows << QString::fromLatin1(window->metaObject()->className());
            window->close();
        }
    }
}
