#pragma once

#include <QString>
#include <stdexcept>

namespace mc {

// Raised by the body of a registered SQL function; its text becomes the error of the statement
// that called the function.
class FunctionError : public std::runtime_error {
public:
    explicit FunctionError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

} // namespace mc
