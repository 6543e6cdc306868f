/*
 * Pushes and pops Qt's stack of override cursors, so nested scopes work.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace mc {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace mc
