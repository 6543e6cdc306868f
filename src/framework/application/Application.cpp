#include "Application.h"

#include "ProgramIcon.h"
#include "QtDialogs.h"
#include "RuntimeDirectory.h"
#include "SilentAbort.h"
#include "UserError.h"

#include <QApplication>
#include <QWidget>

namespace mc {

Application &Application::instance()
{
    static Application application;
    return application;
}

Application::Application()
    : m_title(QStringLiteral("Movimento Contábil"))
{
}

void Application::ensureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    // The host has no Qt application of its own; the library makes one that lives with the
    // process.
    static int argc = 1;
    static char name[] = "movcontabil";
    static char *argv[] = { name, nullptr };
    RuntimeDirectory::ensure();
    new QApplication(argc, argv);
    QApplication::setWindowIcon(ProgramIcon::icon());
}

QWidget *Application::ownerWindow()
{
    if (!m_owner) {
        m_owner = new QWidget(nullptr, Qt::Window);
        m_owner->setObjectName(QStringLiteral("Application"));
        m_owner->setWindowTitle(m_title);
        m_owner->setAttribute(Qt::WA_DontShowOnScreen);
        // The library's windows are its children: they show the program's icon, whatever the
        // host's own is.
        m_owner->setWindowIcon(ProgramIcon::icon());
    }
    return m_owner;
}

Dialogs &Application::dialogs()
{
    if (!m_dialogs)
        m_dialogs = std::make_unique<QtDialogs>();
    return *m_dialogs;
}

void Application::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

void Application::showDefault(const QString &text)
{
    dialogs().message(Dialogs::Icon::Error, m_title, text, Dialogs::Ok);
}

void Application::guard(QObject *sender, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        handleCurrentException(sender);
    }
}

void Application::handleCurrentException(QObject *sender)
{
    try {
        throw;
    } catch (const SilentAbort &) {
    } catch (const UserError &error) {
        dialogs().message(Dialogs::Icon::Error, m_title, error.message(), Dialogs::Ok);
        if (auto *control = qobject_cast<QWidget *>(error.focusControl()))
            control->setFocus();
    } catch (const std::exception &error) {
        if (m_handler && !m_handling) {
            // An error inside the handler itself falls back to the default box instead of
            // coming back here.
            m_handling = true;
            try {
                m_handler(sender, error);
            } catch (const SilentAbort &) {
            } catch (const std::exception &inner) {
                showDefault(QString::fromUtf8(inner.what()));
            } catch (...) {
                showDefault(QString::fromUtf8(error.what()));
            }
            m_handling = false;
        } else {
            showDefault(QString::fromUtf8(error.what()));
        }
    } catch (...) {
        showDefault(QStringLiteral("Erro desconhecido."));
    }
}

} // namespace mc
