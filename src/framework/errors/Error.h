#pragma once

#include <QString>
#include <exception>

namespace mc {

// Base of the library's own errors. The message is user-facing Portuguese unless a subclass says
// otherwise.
class Error : public std::exception {
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace mc
