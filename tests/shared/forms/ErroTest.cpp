/*
 * Checks how errors raised inside Application::guard reach the user through F_Erro. The fixture
 * installs an exception handler that passes each error to F_Erro->Translate, which opens a modal
 * window; a ModalWatcher acts on that window from inside its loop, so raise() returns once the
 * window is closed. Ordinary errors appear with the text of MENSAGEM_ERRO, while those marked
 * CTB_ONLINE record the staged inconsistencies, run the installed list handler and clear both
 * tables. Later fixtures remove the database or break the list's table to check the fallbacks.
 */
#include "Application.h"
#include "DatabaseError.h"
#include "EmbeddedFixture.h"
#include "InconsistencyListHandler.h"
#include "InconsistencyListOpener.h"
#include "Query.h"
#include "ScriptedDialogs.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Watches the library's modal windows as a person would: records each one shown, then acts on
// it once its modal loop runs. A window the action leaves open is closed, so no test can hang.
class ModalWatcher : public QObject {
public:
    // Tests replace this before raising an error. It is read when the queued action runs, so the
    // latest assignment counts.
    std::function<void(TF_Erro &)> onError = [](TF_Erro &dialog) { dialog.SpeedButton1->click(); };
    std::function<void(TF_ProcessarContabilizacaoInconsistencia &)> onList
        = [](TF_ProcessarContabilizacaoInconsistencia &list) { list.B_Sair->click(); };
    QStringList shown;
    // Counts windows that the action failed to close; tests that expect a click or key to close
    // the window check that it stays 0.
    int leftOpen = 0;

    // A filter on the application object sees the events of every widget, so the modal windows
    // need not be known in advance.
    ModalWatcher() { qApp->installEventFilter(this); }
    ~ModalWatcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *dialog = qobject_cast<TF_Erro *>(watched)) {
            shown << QStringLiteral("TF_Erro");
            act(dialog, [this, dialog] { onError(*dialog); });
        } else if (auto *list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(watched)) {
            shown << QStringLiteral("TF_ProcessarContabilizacaoInconsistencia");
            act(list, [this, list] { onList(*list); });
        }
        // The event is only observed; returning true would keep the window from handling its own
        // show event.
        return false;
    }

private:
    void act(QDialog *window, std::function<void()> action)
    {
        // The action may close and destroy the window, so the guard is tested before the window is
        // touched again.
        QPointer<QDialog> guard(window);
        // The Show event comes before the modal loop starts. A zero timer delays the action until
        // that loop runs, where a click can end it. With window as context, the timer is dropped
        // if the window is destroyed first.
        QTimer::singleShot(0, window, [this, guard, action] {
            action();
            if (guard && guard->isVisible()) {
                ++leftOpen;
                // Ends the loop as rejected, so a dialog closed here can be told apart from one
                // that was accepted.
                guard->reject();
            }
        });
    }
};

class ErrorTranslation : public mc::test::EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        auto dialogs = std::make_unique<mc::ScriptedDialogs>();
        // Application takes over the object in the next line, so this bare pointer is kept for
        // reading the recorded messages.
        m_dialogs = dialogs.get();
        mc::Application::instance().setDialogs(std::move(dialogs));
        F_Erro = new TF_Erro(mc::Application::instance().ownerWindow());
        // The list the library installs at start-up.
        mc::InconsistencyListOpener::install();
        // The lambda captures nothing and reads the global F_Erro at call time, so the dialog must
        // exist for as long as this handler is installed.
        mc::Application::instance().setExceptionHandler(
            [](QObject *sender, const std::exception &error) { F_Erro->Translate(sender, error); });
    }
    void TearDown() override
    {
        // The handler goes first because it uses F_Erro, which is deleted below. The base
        // tear-down comes last.
        mc::Application::instance().resetExceptionHandler();
        mc::InconsistencyListHandler::clear();
        delete F_Erro;
        F_Erro = nullptr;
        mc::Application::instance().setDialogs(nullptr);
        EmbeddedFixture::TearDown();
    }

    // Raises error inside a guarded handler, as an event of a window would.
    template <typename E> void raise(const E &error)
    {
        // The template keeps the type of the argument: throwing through a std::exception parameter
        // would cut a DatabaseError down to its base class.
        mc::Application::instance().guard(nullptr, [&] { throw error; });
        // Carries out pending deleteLater() calls now, since no event loop runs between here and
        // the checks, some of which expect the list's global pointer to be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The error the demonstration posting raises, with its inconsistencies staged.
    mc::DatabaseError postingError()
    {
        mc::Query posting;
        posting.setSql({ QStringLiteral("select CONTABILIZAR_ONLINE(1) from dual") });
        try {
            // The call is expected to fail; its side effect is the rows it leaves in
            // INCONSISTENCIA_PENDENTE, which the tests count.
            posting.execSql();
        } catch (const mc::DatabaseError &error) {
            return error;
        }
        ADD_FAILURE() << "the posting did not fail";
        // Reached only if the call succeeded. The failure is already recorded, and this value
        // merely lets the function return.
        return mc::DatabaseError(QString(), QString());
    }

    // The table name is pasted into the SQL, so only fixed names may be passed.
    qint64 count(const QString &table)
    {
        return scalar(QStringLiteral("select count(*) from ") + table).toLongLong();
    }

    ModalWatcher m_watcher;
    mc::ScriptedDialogs *m_dialogs = nullptr;
};

TEST_F(ErrorTranslation, DatabaseErrorIsShownWithTheDatabasesUserFacingText)
{
    const QString technical = QStringLiteral("UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA");
    // Asks the database function directly, so the test does not repeat its wording.
    const QString expected = scalar(QStringLiteral("select MENSAGEM_ERRO('%1')").arg(technical)).toString();
    ASSERT_FALSE(expected.isEmpty());
    // If both texts were equal, a dialog showing the untranslated message would pass unnoticed.
    ASSERT_NE(expected, technical);
    QString memo;
    m_watcher.onError = [&](TF_Erro &dialog) {
        memo = dialog.Memo1->toPlainText();
        EXPECT_EQ(dialog.size(), QSize(479, 208));
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        // A screenshot for whoever reviews the look, when asked for.
        const QString artifacts = qEnvironmentVariable("MC_ARTIFACT_DIR");
        if (!artifacts.isEmpty())
            EXPECT_TRUE(dialog.grab().save(artifacts + QStringLiteral("/erro.png")));
        // Ends the modal loop and lets raise() return. Because raise() blocks until then, the
        // locals captured by reference are still alive.
        dialog.SpeedButton1->click();
    };
    raise(mc::DatabaseError(technical, QStringLiteral("insert into EMPRESA ...")));
    EXPECT_EQ(m_watcher.shown, QStringList { QStringLiteral("TF_Erro") });
    EXPECT_EQ(memo, expected);
    EXPECT_EQ(F_Erro->sMensagemTecnica, technical);
    EXPECT_EQ(m_watcher.leftOpen, 0);
    // An entry here would mean that the error had gone to the application's message box as well
    // as, or instead of, the dialog.
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << "no default message box";
}

TEST_F(ErrorTranslation, LostServerSessionIsReportedAsLostWithoutAskingTheDatabase)
{
    // The lookup would fail anyway on a dead session; here it would run on the embedded database
    // and answer the technical text back, hiding that the session is gone.
    const QString technical
        = QStringLiteral("A conexão com o servidor de banco de dados foi perdida (FATAL:  terminating "
                         "connection due to administrator command).");
    QString memo;
    m_watcher.onError = [&](TF_Erro &dialog) {
        memo = dialog.Memo1->toPlainText();
        dialog.SpeedButton1->click();
    };
    raise(mc::DatabaseError(technical, QStringLiteral("SELECT ...")));
    EXPECT_EQ(m_watcher.shown, QStringList { QStringLiteral("TF_Erro") });
    // The user sees a fixed text without the server's detail in parentheses; the full text is kept
    // in sMensagemTecnica.
    EXPECT_EQ(memo,
        QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Feche esta janela e "
                       "conecte-se novamente."));
    EXPECT_EQ(F_Erro->sMensagemTecnica, technical);
}

TEST_F(ErrorTranslation, ARealFailingStatementIsTranslatedToo)
{
    exec(QStringLiteral("create temp table unico (id integer primary key)"));
    exec(QStringLiteral("insert into unico values (1)"));
    mc::Query insert;
    insert.setSql({ QStringLiteral("insert into unico values (1)") });
    QString technical;
    try {
        // The first run only collects the driver's message. Row 1 is still there, so the guarded
        // run below fails in the same way.
        insert.execSql();
    } catch (const mc::DatabaseError &error) {
        technical = error.message();
    }
    // An empty text would mean that the duplicate key was accepted and there is no error to
    // translate.
    ASSERT_FALSE(technical.isEmpty());
    QString memo;
    m_watcher.onError = [&](TF_Erro &dialog) {
        memo = dialog.Memo1->toPlainText();
        dialog.SpeedButton1->click();
    };
    mc::Application::instance().guard(nullptr, [&] { insert.execSql(); });
    EXPECT_EQ(memo,
        scalar(QStringLiteral("select MENSAGEM_ERRO(:m)").replace(":m", "'" + technical + "'")).toString());
    EXPECT_EQ(F_Erro->sMensagemTecnica, technical);
}

TEST_F(ErrorTranslation, CopyPutsBothMessagesOnTheClipboardByteForByte)
{
    const QString technical = QStringLiteral("ORA-01400: cannot insert NULL into (\"KORVA\".\"X\".\"Y\")");
    // Apostrophes are doubled so that the message stays a single SQL literal.
    const QString shown
        = scalar(QStringLiteral("select MENSAGEM_ERRO('%1')").arg(QString(technical).replace("'", "''")))
              .toString();
    // A one-line text keeps any conversion of line breaks out of the byte comparison.
    ASSERT_FALSE(shown.contains(QLatin1Char('\n')));
    m_watcher.onError = [&](TF_Erro &dialog) {
        // Triggered while the dialog is open, before the click that closes it.
        dialog.Copiarinformaestcnicas1->trigger();
        dialog.SpeedButton1->click();
    };
    // Old clipboard content must not be able to satisfy the check.
    QGuiApplication::clipboard()->clear();
    raise(mc::DatabaseError(technical, QString()));
    // Lines end in CR LF and two blank lines separate the parts. The literal is split after \xa9
    // because the "c" that follows is a hexadecimal digit and would be read as part of the escape.
    const QByteArray expected = QByteArrayLiteral("****** Mensagem Exibida ******\r\n") + shown.toUtf8()
        + QByteArrayLiteral("\r\n\r\n\r\n****** Mensagem T\xc3\xa9"
                            "cnica ******\r\n")
        + technical.toUtf8() + QByteArrayLiteral("\r\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), expected);
}

TEST_F(ErrorTranslation, EnterClosesTheDialogLikeOk)
{
    bool focused = false;
    m_watcher.onError = [&](TF_Erro &dialog) {
        focused = QApplication::focusWidget() == dialog.Memo1 || dialog.Memo1->hasFocus();
        dialog.Memo1->setFocus();
        // The memo has the focus and would normally take Return as its own key, so the dialog has
        // to act on it first.
        QTest::keyClick(dialog.Memo1, Qt::Key_Return);
    };
    raise(mc::DatabaseError(QStringLiteral("ORA-01722: invalid number"), QString()));
    EXPECT_EQ(m_watcher.shown.size(), 1);
    EXPECT_EQ(m_watcher.leftOpen, 0) << "Enter did not close the dialog";
    // The watcher closes leftover windows with reject(), so Accepted proves that Enter itself
    // confirmed the dialog.
    EXPECT_EQ(F_Erro->result(), QDialog::Accepted);
}

TEST_F(ErrorTranslation, PostingErrorListsTheRecordedRowsThenClearsThem)
{
    const mc::DatabaseError error = postingError();
    ASSERT_TRUE(error.message().contains(QStringLiteral("CTB_ONLINE")));
    const qint64 staged = count(QStringLiteral("INCONSISTENCIA_PENDENTE"));
    // With nothing staged, the later comparisons would be 0 against 0 and prove nothing.
    ASSERT_GT(staged, 0);
    // No row count can be -1, so the test fails if the list is never shown.
    int listed = -1;
    QString firstDescription;
    m_watcher.onList = [&](TF_ProcessarContabilizacaoInconsistencia &list) {
        EXPECT_EQ(&list, F_ProcessarContabilizacaoInconsistencia);
        listed = list.cxGrid1->model()->rowCount();
        // The staged rows are in this table while the list is open; both tables must be empty once
        // it has closed.
        EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_CONTABILIZACAO")), staged) << "recorded while listed";
        list.B_Sair->click();
    };
    // The list path must leave the technical message of the error dialog alone, so its value is
    // kept for comparison.
    const QString previousTechnical = F_Erro->sMensagemTecnica;
    raise(error);
    EXPECT_EQ(m_watcher.shown, QStringList { QStringLiteral("TF_ProcessarContabilizacaoInconsistencia") });
    EXPECT_EQ(listed, staged);
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_CONTABILIZACAO")), 0);
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_PENDENTE")), 0);
    EXPECT_EQ(F_Erro->sMensagemTecnica, previousTechnical);
    // The global pointer is valid only while the list is open; during the callback it pointed to
    // that very window.
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_F(ErrorTranslation, PostingErrorWithoutRowsShowsNothing)
{
    // A leftover row from an earlier posting. With nothing staged, it must neither open the list
    // nor survive the call.
    exec(QStringLiteral(
        "insert into INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DESCRICAO_ERRO) values (1, 'antiga')"));
    raise(mc::DatabaseError(
        QStringLiteral("ORA-20001: CTB_ONLINE - Inconsistências na contabilização on-line"), QString()));
    EXPECT_TRUE(m_watcher.shown.isEmpty());
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_CONTABILIZACAO")), 0);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_F(ErrorTranslation, LowerCaseMarkerTakesTheOrdinaryPath)
{
    // Called just to stage rows; the error it returns is not needed.
    postingError();
    const qint64 staged = count(QStringLiteral("INCONSISTENCIA_PENDENTE"));
    ASSERT_GT(staged, 0);
    // The marker is matched by case: ctb_online does not start the posting steps, so the staged
    // rows stay where they are and the ordinary dialog appears.
    const QString technical = QStringLiteral("ORA-20001: ctb_online - falha");
    raise(mc::DatabaseError(technical, QString()));
    EXPECT_EQ(m_watcher.shown, QStringList { QStringLiteral("TF_Erro") });
    EXPECT_EQ(F_Erro->sMensagemTecnica, technical);
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_CONTABILIZACAO")), 0) << "nothing recorded";
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_PENDENTE")), staged) << "nothing cleared";
}

// The error dialog reaches the list only through the handler the library installs; the posting
// steps around it stay the same whatever the handler does.
TEST_F(ErrorTranslation, PostingErrorRunsTheInstalledHandlerWhileTheRowsAreRecorded)
{
    const mc::DatabaseError error = postingError();
    const qint64 staged = count(QStringLiteral("INCONSISTENCIA_PENDENTE"));
    ASSERT_GT(staged, 0);
    int calls = 0;
    qint64 recordedDuringCall = -1;
    // Replaces the list opener from SetUp, so no window appears. The lambda refers to locals of
    // this test, so no error may be raised after the body ends; TearDown removes it.
    mc::InconsistencyListHandler::install([&] {
        ++calls;
        recordedDuringCall = count(QStringLiteral("INCONSISTENCIA_CONTABILIZACAO"));
    });
    raise(error);
    EXPECT_EQ(calls, 1);
    // Being equal to the staged count shows that recording was complete before the handler ran.
    // The zero counts below show that clearing came after it.
    EXPECT_EQ(recordedDuringCall, staged);
    EXPECT_TRUE(m_watcher.shown.isEmpty()) << "the handler alone shows the rows";
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_CONTABILIZACAO")), 0);
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_PENDENTE")), 0);
}

TEST_F(ErrorTranslation, PostingErrorWithoutAHandlerIsShownAsAMessageAndStillCleared)
{
    const mc::DatabaseError error = postingError();
    ASSERT_GT(count(QStringLiteral("INCONSISTENCIA_PENDENTE")), 0);
    // Removes the opener installed by SetUp, which leaves the dialog with nothing to list the
    // rows.
    mc::InconsistencyListHandler::clear();
    QString memo;
    m_watcher.onError = [&](TF_Erro &dialog) {
        memo = dialog.Memo1->toPlainText();
        dialog.SpeedButton1->click();
    };
    raise(error);
    EXPECT_EQ(m_watcher.shown, QStringList { QStringLiteral("TF_Erro") });
    // The message appears as it was raised, not as MENSAGEM_ERRO would word it, and both tables
    // are emptied all the same.
    EXPECT_EQ(memo, error.message());
    EXPECT_EQ(F_Erro->sMensagemTecnica, error.message());
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_CONTABILIZACAO")), 0);
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_PENDENTE")), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

TEST_F(ErrorTranslation, ErrorOfAnyKindShowsItsText)
{
    QString memo;
    m_watcher.onError = [&](TF_Erro &dialog) {
        memo = dialog.Memo1->toPlainText();
        dialog.SpeedButton1->click();
    };
    // This is not a DatabaseError, yet its what() text goes through the same translation.
    raise(std::runtime_error("falha inesperada"));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("falha inesperada"));
    EXPECT_EQ(memo, scalar(QStringLiteral("select MENSAGEM_ERRO('falha inesperada')")).toString());
}

// Without the database the handler's own statements fail; the user still sees the error.
class ErrorTranslationWithoutDatabase : public ErrorTranslation {
protected:
    void SetUp() override
    {
        ErrorTranslation::SetUp();
        // Dropped last, so that the dialog, handler and list opener are in place as usual and just
        // the SQL they run fails.
        m_database.reset();
    }
};

TEST_F(ErrorTranslationWithoutDatabase, FailedLookupShowsTheOriginalMessage)
{
    QString memo;
    m_watcher.onError = [&](TF_Erro &dialog) {
        memo = dialog.Memo1->toPlainText();
        dialog.SpeedButton1->click();
    };
    const QString technical = QStringLiteral("ORA-00054: resource busy");
    raise(mc::DatabaseError(technical, QString()));
    EXPECT_EQ(m_watcher.shown, QStringList { QStringLiteral("TF_Erro") });
    EXPECT_EQ(memo, technical);
    // Only the beginning is compared, because more text may follow the original message.
    EXPECT_TRUE(F_Erro->sMensagemTecnica.startsWith(technical));
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << "handled by the dialog, not the fallback box";
}

TEST_F(ErrorTranslationWithoutDatabase, FailedRecordingShowsTheOriginalMessage)
{
    QString memo;
    m_watcher.onError = [&](TF_Erro &dialog) {
        memo = dialog.Memo1->toPlainText();
        dialog.SpeedButton1->click();
    };
    // The marker selects the posting steps, whose first statements already fail here. The list
    // must not open, and the user gets the original message instead.
    const QString technical = QStringLiteral("ORA-20001: CTB_ONLINE - falha");
    raise(mc::DatabaseError(technical, QString()));
    EXPECT_EQ(m_watcher.shown, QStringList { QStringLiteral("TF_Erro") });
    EXPECT_EQ(memo, technical);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

class ErrorTranslationBrokenList : public ErrorTranslation { };

TEST_F(ErrorTranslationBrokenList, FailedListStillClearsAndShowsTheOriginalMessage)
{
    // Stages rows, so that there is something to list and the broken statement is actually
    // reached.
    postingError();
    // The list's statement cannot run once its table is gone; recording and clearing still can.
    exec(QStringLiteral("alter table INCONSISTENCIA_CONTABILIZACAO rename column DESCRICAO_ERRO to DESCR"));
    QString memo;
    m_watcher.onError = [&](TF_Erro &dialog) {
        memo = dialog.Memo1->toPlainText();
        dialog.SpeedButton1->click();
    };
    const QString technical = QStringLiteral("ORA-20001: CTB_ONLINE - falha");
    raise(mc::DatabaseError(technical, QString()));
    EXPECT_EQ(m_watcher.shown, QStringList { QStringLiteral("TF_Erro") });
    EXPECT_EQ(memo, technical);
    // Clearing does not depend on the list having worked: both tables end empty, so the next
    // posting error does not meet these rows again.
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_PENDENTE")), 0);
    EXPECT_EQ(count(QStringLiteral("INCONSISTENCIA_CONTABILIZACAO")), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

} // namespace
