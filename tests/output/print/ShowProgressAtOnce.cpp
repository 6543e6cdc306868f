/*
 * Swaps the shared show delay for zero and restores the saved value afterwards.
 */
#include "ShowProgressAtOnce.h"

#include "ProgressWindow.h"

ShowProgressAtOnce::ShowProgressAtOnce()
    : m_delay(mc::ProgressWindow::showDelay())
{
    mc::ProgressWindow::setShowDelay(0);
}

ShowProgressAtOnce::~ShowProgressAtOnce()
{
    mc::ProgressWindow::setShowDelay(m_delay);
}
