#pragma once

#include "Error.h"

namespace mc {

// An error reported by the database: the server's own message and the statement that failed.
// message() is the server's text, unchanged, so that error translation can look it up.
class DatabaseError : public Error {
public:
    // causeText: the cause in the user's words with the server's text after it, when the failure
    // is one of the environment's (disk, file, lock, connection); engineCode: SQLite's extended
    // result code when the embedded engine raised it.
    DatabaseError(QString serverMessage, QString statement, QString causeText = QString(), int engineCode = 0)
        : Error(std::move(serverMessage))
        , m_statement(std::move(statement))
        , m_causeText(std::move(causeText))
        , m_engineCode(engineCode)
    {
    }
    const QString &statement() const { return m_statement; }
    // What a program shows the user: the cause when known, otherwise the server's text.
    const QString &userText() const { return m_causeText.isEmpty() ? message() : m_causeText; }
    int engineCode() const { return m_engineCode; }

private:
    QString m_statement;
    QString m_causeText;
    int m_engineCode;
};

} // namespace mc
