/*
 * Checks how the application object turns exceptions into what the user sees, how it creates
 * forms, and which languages the dispatcher accepts. Code runs inside a guard that swallows a
 * silent abort, shows a user error and focuses its control, and passes other errors to an
 * installed handler or else to a default box. Dialogs are replaced by a scripted version that
 * records messages, so nothing waits for a click. The application object is shared by all tests,
 * so each one starts and ends with the handler reset.
 */
#include "Application.h"
#include "DatabaseError.h"
#include "ScriptedDialogs.h"
#include "SilentAbort.h"
#include "TranslationDispatcher.h"
#include "UserError.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

using namespace mc;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // Ownership moves to the application on the next line; this plain pointer stays for
        // reading the recorded messages and is valid while those dialogs remain installed.
        m_dialogs = dialogs.get();
        Application::instance().setDialogs(std::move(dialogs));
        Application::instance().resetExceptionHandler();
    }
    // Handlers in these tests capture local variables by reference, so none may outlive its test.
    void TearDown() override { Application::instance().resetExceptionHandler(); }

    ScriptedDialogs *m_dialogs = nullptr;
};

TEST_F(ApplicationTest, SilentAbortEndsQuietly)
{
    bool after = false;
    Application::instance().guard(nullptr, [&] {
        throw SilentAbort();
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_F(ApplicationTest, UserErrorShowsItsMessageAndFocusesItsControl)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    // The window is shown and its events processed so that focus really starts on the first field;
    // the final check then proves that the guard moved it.
    window.show();
    first->setFocus();
    QApplication::processEvents();
    Application::instance().guard(
        nullptr, [&] { throw UserError(QStringLiteral("É necessário informar a filial!"), second); });
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().front().icon, Dialogs::Icon::Error);
    EXPECT_EQ(m_dialogs->messages().front().buttons, Dialogs::Ok);
    EXPECT_EQ(m_dialogs->messages().front().text, QStringLiteral("É necessário informar a filial!"));
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(ApplicationTest, OtherErrorsGoToTheDefaultBoxThenToTheInstalledHandler)
{
    QObject sender;
    Application::instance().guard(
        &sender, [] { throw DatabaseError(QStringLiteral("ORA-00942"), QStringLiteral("select")); });
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().front().text, QStringLiteral("ORA-00942"));

    QObject *seenSender = nullptr;
    QString seenMessage;
    Application::instance().setExceptionHandler([&](QObject *s, const std::exception &e) {
        seenSender = s;
        seenMessage = QString::fromUtf8(e.what());
    });
    Application::instance().guard(
        &sender, [] { throw DatabaseError(QStringLiteral("ORA-00001"), QStringLiteral("insert")); });
    EXPECT_EQ(seenSender, &sender);
    EXPECT_EQ(seenMessage, QStringLiteral("ORA-00001"));
    // Still the one message from before the handler was installed: a handled error does not also
    // open the default box.
    EXPECT_EQ(m_dialogs->messages().size(), 1);
}

TEST_F(ApplicationTest, AFailingHandlerFallsBackToTheDefaultBoxWithoutLooping)
{
    int calls = 0;
    Application::instance().setExceptionHandler([&](QObject *, const std::exception &) {
        ++calls;
        throw std::runtime_error("handler broke");
    });
    // The handler runs once and its own exception is the one shown. Passing that exception to the
    // handler again would never end.
    Application::instance().guard(nullptr, [] { throw std::runtime_error("original"); });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().front().text, QStringLiteral("handler broke"));
    // An int is not a std::exception, yet the guard must stop it too and show a second message.
    Application::instance().guard(nullptr, [] { throw 42; });
    EXPECT_EQ(m_dialogs->messages().size(), 2);
}

// Records whether the caller's variable already pointed to the form when formCreate ran, so code
// in that step can use the variable.
struct ProbeForm : QWidget {
    static inline ProbeForm **reference = nullptr;
    static inline bool referenceSetOnCreate = false;
    explicit ProbeForm(QWidget *owner)
        : QWidget(owner, Qt::Window)
    {
    }
    void formCreate() { referenceSetOnCreate = reference && *reference == this; }
};

TEST_F(ApplicationTest, CreatedFormsAreOwnedByTheHiddenWindowAndKnownBeforeCreation)
{
    ProbeForm *form = nullptr;
    // Set before the call, since formCreate looks at it during createForm.
    ProbeForm::reference = &form;
    Application::instance().createForm(form);
    EXPECT_TRUE(ProbeForm::referenceSetOnCreate);
    EXPECT_EQ(form->parentWidget(), Application::instance().ownerWindow());
    EXPECT_FALSE(Application::instance().ownerWindow()->isVisible());
    // The form has a parent that owns it but remains a window of its own through the Qt::Window
    // flag.
    EXPECT_TRUE(form->isWindow());
    delete form;
}

TEST(TranslationDispatcherTest, OnlyTheThreeLanguagesAreAccepted)
{
    TranslationDispatcher dispatcher;
    QSignalSpy spy(&dispatcher, &TranslationDispatcher::activeLanguageChanged);
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(dispatcher.activeLanguageName(), QStringLiteral("English"));
    // Both 4 and 0 lie just outside the range 1 to 3. They are ignored without an error, so the
    // language stays 3 and only the one real change was signalled.
    dispatcher.setActiveLanguage(4);
    dispatcher.setActiveLanguage(0);
    EXPECT_EQ(dispatcher.activeLanguage(), 3);
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
