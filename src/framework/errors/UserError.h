#pragma once

#include "Error.h"

#include <QPointer>

namespace mc {

// A mistake of the user: shown as an error message box with one OK button, then the focus goes to
// the control named here and the action ends silently.
class UserError : public Error {
public:
    explicit UserError(QString message, QObject *focusControl = nullptr)
        : Error(std::move(message))
        , m_focus(focusControl)
    {
    }
    QObject *focusControl() const { return m_focus; }

private:
    QPointer<QObject> m_focus;
};

} // namespace mc
