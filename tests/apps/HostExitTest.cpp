/*
 * Checks inside the test process that the host's event loops end once the report window is gone,
 * whether it was modal, modeless or closed before the loop began. The suite shares one demo
 * database and one loaded plug-in, set up once and torn down in a fixed order. Timers play the
 * user and limit each wait to 30 seconds, after which exit code 99 is requested.
 */
#include "DemoDatabase.h"
#include "LastWindowWatcher.h"
#include "PluginLoader.h"
#include "ReportCall.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

const char *const kConnection = "host-exit";

// The demo host's calls on one process: the demo database, the session rows, the plug-in bound.
class HostExitTest : public ::testing::Test {
protected:
    // The connection is opened and its session rows written before DBSync gives the plug-in the
    // connection's name.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        bool created = false;
        mc::DemoDatabase::openEmbedded(
            QString::fromLatin1(kConnection), s_folder->filePath(QStringLiteral("demo.db")), &created);
        mc::DemoDatabase::writeSession(QString::fromLatin1(kConnection), 1, 1);
        s_plugin = std::make_unique<mc::PluginLoader>(QStringLiteral(MOVCONTABIL_PLUGIN));
        s_plugin->DBSync(0, kConnection, 0);
    }
    static void TearDownTestSuite()
    {
        s_plugin->LibExit();
        QApplication::closeAllWindows();
        // No event loop runs here, so pending deleteLater calls are carried out by hand. The
        // windows must go while the plug-in is still held; the connection follows, and the folder
        // with the database file goes last.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s_plugin.reset();
        QSqlDatabase::removeDatabase(QString::fromLatin1(kConnection));
        s_folder.reset();
    }

    static QWidget *reportWindow()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->objectName() == QLatin1String("F_RelMovimentoContabilMensal"))
                return window;
        }
        return nullptr;
    }

    // Closes the report window as the user would, once it is up; gives up after a while so a
    // process that would never end fails the test instead of hanging it.
    static void closeTheReportWhenShown(bool *closed)
    {
        auto *poll = new QTimer;
        // The timer is its own context object, and so is that of the time limit below: once it is
        // deleted, the pending exit(99) is cancelled and can't hit a later loop.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, closed] {
            if (QWidget *window = reportWindow()) {
                *closed = true;
                window->close();
                poll->deleteLater();
            }
        });
        poll->start(50);
        QTimer::singleShot(30000, poll, [poll] {
            poll->deleteLater();
            QApplication::exit(99);
        });
    }

    static std::unique_ptr<QTemporaryDir> s_folder;
    static std::unique_ptr<mc::PluginLoader> s_plugin;
};

std::unique_ptr<QTemporaryDir> HostExitTest::s_folder;
std::unique_ptr<mc::PluginLoader> HostExitTest::s_plugin;

TEST_F(HostExitTest, ReturnsWhenTheUserClosesTheReportInEveryMode)
{
    for (const bool modal : { true, false }) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        bool closed = false;
        // Armed before the call, because run() doesn't return until the window is closed.
        closeTheReportWhenShown(&closed);
        mc::ReportCall::run(*s_plugin, "Ex_F_RelMovimentoContabilMensal", modal);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(mc::LastWindowWatcher::anyWindowShown());
    }
}

TEST_F(HostExitTest, ModelessWindowGoneBeforeTheLoopStartsEndsTheLoopAtOnce)
{
    s_plugin->entryPoint("Ex_F_RelMovimentoContabilMensal")(0, 0);
    ASSERT_NE(reportWindow(), nullptr);
    // Closed before exec(), so no window closes during the loop to end it. A result of 0 instead
    // of the timer's 99 shows that the watcher ended it.
    reportWindow()->close();
    QTimer::singleShot(30000, [] { QApplication::exit(99); });
    const mc::LastWindowWatcher watcher;
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
