#pragma once

#include "Dialogs.h"

#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace mc {

// The library's own application object, on top of the process's QApplication: the hidden window
// that owns the library's windows, the handler of errors no code caught, the dialogs every
// question goes through, and the guarded call every event handler runs in.
class Application {
public:
    using ExceptionHandler = std::function<void(QObject *sender, const std::exception &error)>;

    static Application &instance();
    // Creates the process's QApplication when the host did not make one.
    static void ensureQtApplication();

    QWidget *ownerWindow();
    bool hasOwnerWindow() const { return !m_owner.isNull(); }

    Dialogs &dialogs();
    void setDialogs(std::unique_ptr<Dialogs> dialogs);

    // Replaces the default message box for errors that reach the application.
    void setExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }
    bool hasExceptionHandler() const { return bool(m_handler); }
    void resetExceptionHandler() { m_handler = nullptr; }

    // Runs an event handler. A silent abort ends it quietly; a user error shows its message with
    // one OK button and puts the focus on its control; any other error goes to the exception
    // handler. Nothing escapes, so no exception crosses the event loop.
    void guard(QObject *sender, const std::function<void()> &handler);
    // Shows an error that reached the application from the current exception.
    void handleCurrentException(QObject *sender);

    // Creates a window owned by the hidden application window into reference, then runs its
    // creation step (formCreate) with the reference already set.
    template <typename Form, typename... Args> Form *createForm(Form *&reference, Args &&...args)
    {
        reference = new Form(ownerWindow(), std::forward<Args>(args)...);
        if constexpr (requires { reference->formCreate(); })
            reference->formCreate();
        return reference;
    }

    // Title of the default message box.
    void setTitle(const QString &title) { m_title = title; }
    const QString &title() const { return m_title; }

private:
    Application();
    void showDefault(const QString &text);

    QPointer<QWidget> m_owner;
    std::unique_ptr<Dialogs> m_dialogs;
    ExceptionHandler m_handler;
    bool m_handling = false;
    QString m_title;
};

// Wraps an event handler for connect(): the handler runs guarded, with sender as its sender.
template <typename Handler> auto guarded(QObject *sender, Handler handler)
{
    return [sender, handler = std::move(handler)](
               auto &&...) { Application::instance().guard(sender, [&] { handler(); }); };
}

} // namespace mc
