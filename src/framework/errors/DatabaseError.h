#pragma once

#include "Error.h"

namespace mc {

// An error reported by the database: the server's own message and the statement that failed.
// message() is the server's text, unchanged, so that error translation can look it up.
class DatabaseError : public Error {
public:
    DatabaseError(QString serverMessage, QString statement)
        : Error(std::move(serverMessage))
        , m_statement(std::move(statement))
    {
    }
    const QString &statement() const { return m_statement; }

private:
    QString m_statement;
};

} // namespace mc
