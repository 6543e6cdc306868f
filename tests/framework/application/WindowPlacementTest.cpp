#include "WindowPlacement.h"
#include "Application.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace mc;

namespace {

struct CentreCase {
    const char *name;
    QSize frame;
    QRect reference;
    QPoint topLeft;
};

class CentredTopLeft : public ::testing::TestWithParam<CentreCase> { };

// The available area in every case: a 1280 x 1000 screen below a 24-pixel panel.
const QRect kAvailable(0, 24, 1280, 1000);

TEST_P(CentredTopLeft, CentresOnTheReferenceAndKeepsTheTitleBarOnTheScreen)
{
    const CentreCase &c = GetParam();
    EXPECT_EQ(WindowPlacement::centredTopLeft(c.frame, c.reference, kAvailable), c.topLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, CentredTopLeft,
    ::testing::Values(CentreCase { "OnTheScreen", { 480, 200 }, kAvailable, { 400, 424 } },
        CentreCase { "OnAWindow", { 200, 100 }, { 100, 100, 600, 400 }, { 300, 250 } },
        // A small window at the top-left would put the title bar above the screen.
        CentreCase { "PastTheTopLeft", { 480, 300 }, { 0, 0, 100, 100 }, { 0, 24 } },
        CentreCase { "PastTheBottomRight", { 400, 300 }, { 1100, 900, 180, 120 }, { 880, 724 } },
        CentreCase { "LargerThanTheScreen", { 1400, 1200 }, kAvailable, { 0, 24 } }),
    [](const auto &info) { return std::string(info.param.name); });

class WindowPlacementTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        delete m_caller;
        delete m_dialog;
    }
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QWidget *m_caller = nullptr;
    QDialog *m_dialog = nullptr;
};

// Owned by the application's hidden window, as every window of the library is.
TEST_F(WindowPlacementTest, ADialogOwnedByTheHiddenWindowOpensOnTheWindowTheUserIsIn)
{
    m_caller = new QWidget;
    m_caller->setGeometry(available().left() + 150, available().top() + 120, 400, 300);
    m_caller->show();
    m_caller->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_caller));
    m_dialog = new QDialog(Application::instance().ownerWindow());
    m_dialog->resize(200, 100);
    WindowPlacement::centerOnActiveWindow(m_dialog);
    m_dialog->show();
    EXPECT_LE((m_dialog->frameGeometry().center() - m_caller->frameGeometry().center()).manhattanLength(), 1);
}

TEST_F(WindowPlacementTest, WithNoWindowToFollowADialogOpensInTheMiddleOfTheScreen)
{
    m_dialog = new QDialog(Application::instance().ownerWindow());
    m_dialog->resize(200, 100);
    WindowPlacement::centerOnActiveWindow(m_dialog);
    m_dialog->show();
    // With no other window on the screen its frame is unknown before it first shows: off by at
    // most half of it.
    EXPECT_LE((m_dialog->frameGeometry().center() - available().center()).manhattanLength(), 4);
}

} // namespace
