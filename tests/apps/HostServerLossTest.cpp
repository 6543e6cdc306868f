// The demo host and the real plug-in on a PostgreSQL server that stops while the report window
// runs its report: the user is told in Portuguese that the session is lost, and no preview opens
// as if the report were complete.

#include "ConnectionTarget.h"
#include "DemoDatabase.h"
#include "PluginLoader.h"
#include "PrivateCluster.h"
#include "TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <thread>

namespace mc::test {

namespace {

// Hidden windows don't count: a window that exists but isn't on screen gives null.
QWidget *visibleWindow(const char *objectName)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String(objectName))
            return window;
    }
    return nullptr;
}

// A table lock held by a second connection makes the report wait at a known point, and a helper
// thread stops the server during that wait.
TEST(HostOnStoppedServer, ReportWhoseServerStopsSaysTheSessionIsLost)
{
    if (const auto reason = TestDatabase::unavailable(Backend::Postgresql))
        GTEST_SKIP() << *reason;
    // Two of PostgreSQL's shutdown modes: "fast" ends the sessions in order, "immediate" aborts
    // the server processes. Each round needs a new cluster, since the previous one was stopped.
    for (const char *mode : { "fast", "immediate" }) {
        SCOPED_TRACE(mode);
        PrivateCluster cluster;
        cluster.useInThisProcess();
        const QString connection = QStringLiteral("host-servidor");
        const QString lockerName = QStringLiteral("host-bloqueio");
        bool created = false;
        DemoDatabase::openServer(connection, ConnectionTarget::parse(cluster.uri()), &created);
        ASSERT_TRUE(created);
        DemoDatabase::writeSession(connection, 1, 1);
        {
            // The block ends the plug-in's life before the connection it was given is removed
            // below.
            PluginLoader plugin(QStringLiteral(MOVCONTABIL_PLUGIN));
            const QByteArray name = connection.toLatin1();
            plugin.DBSync(0, name.constData(), 0);
            plugin.entryPoint("Ex_F_RelMovimentoContabilMensal")(0, 0);
            QWidget *report = visibleWindow("F_RelMovimentoContabilMensal");
            ASSERT_NE(report, nullptr);
            auto *preview = report->findChild<QAbstractButton *>(QStringLiteral("B_Visualiza"));
            ASSERT_NE(preview, nullptr);

            QSqlDatabase locker = ConnectionTarget::parse(cluster.uri()).openServer(lockerName);
            // PostgreSQL accepts LOCK TABLE only inside a transaction and holds the lock until it
            // ends. ACCESS EXCLUSIVE blocks even a plain SELECT, so the report can't read the
            // table.
            ASSERT_TRUE(locker.transaction());
            QSqlQuery lock(locker);
            ASSERT_TRUE(lock.exec(
                QStringLiteral("LOCK TABLE korva_fis.item_lancamento_contabil IN ACCESS EXCLUSIVE MODE")))
                << lock.lastError().text().toStdString();

            // Every message is modal: read each one and close it from its own event loop.
            QStringList shown;
            QStringList windowsWhileShown;
            QTimer poll;
            // The click below returns only after the messages are closed, so they are handled from
            // this timer, which keeps firing inside their modal loops. A dialog of an unexpected
            // kind is recorded by its object name and so fails the comparison.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                QWidget *dialog = QApplication::activeModalWidget();
                if (!dialog)
                    return;
                if (auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
                    shown << memo->toPlainText();
                else if (auto *box = qobject_cast<QMessageBox *>(dialog))
                    shown << box->text();
                else
                    shown << dialog->objectName();
                // Cleared each time, so the list describes the windows present at the last message
                // only.
                windowsWhileShown.clear();
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (window->isVisible())
                        windowsWhileShown << window->objectName();
                dialog->close();
            });
            poll.start(50);
            bool stopped = false;
            // Started before the click, which keeps this thread busy until the report gives up.
            // The flag is read only after join(), when the thread can no longer write to it.
            std::thread stopper = cluster.stopWhenASessionWaits(QLatin1String(mode), &stopped);
            // As the user does: the click moves the focus to the button first.
            QTest::mouseClick(preview, Qt::LeftButton);
            stopper.join();
            poll.stop();

            EXPECT_TRUE(stopped) << "the report never waited for the lock";
            // Comparing the whole list also rejects a second message after the right one.
            EXPECT_EQ(shown,
                QStringList {
                    QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Feche esta "
                                   "janela e conecte-se novamente.") })
                << shown.join(QLatin1Char('\n')).toStdString();
            // The report window and the message, and no preview of a cut report.
            windowsWhileShown.sort();
            EXPECT_EQ(windowsWhileShown,
                (QStringList { QStringLiteral("F_Erro"), QStringLiteral("F_RelMovimentoContabilMensal") }))
                << windowsWhileShown.join(QLatin1Char(' ')).toStdString();

            // The handle is emptied first, because Qt warns when a connection is removed while a
            // QSqlDatabase still refers to it.
            locker = QSqlDatabase();
            QSqlDatabase::removeDatabase(lockerName);
            plugin.LibExit();
            QApplication::closeAllWindows();
            // Windows waiting for deletion are destroyed here, while the plug-in is still held;
            // its loader goes at the end of the block.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QSqlDatabase::removeDatabase(connection);
    }
}

} // namespace

} // namespace mc::test
