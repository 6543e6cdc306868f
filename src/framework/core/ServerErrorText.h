#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace mc {

// The failures of a server connection in the user's words: login refused, server not found or not
// answering, database missing, the connection lost half-way, and the failures a PostgreSQL SQLSTATE
// names (disk full, lock or deadlock, permission, cancelled statement). Anything else keeps the
// server's text.
class ServerErrorText {
public:
    // A Portuguese sentence with the server's first line as the detail in parentheses.
    static QString describe(const QSqlError &error);
    // The same, knowing the connection: one the driver found closed after the failure has lost
    // its server, whatever the error says (a transaction call on it leaves no error at all).
    static QString describe(const QSqlError &error, const QSqlDatabase &connection);
    static QString describe(const QString &serverText);
    // True when the text says the connection to the server is gone: the session cannot go on.
    static bool isConnectionLost(const QString &serverText);
};

} // namespace mc
