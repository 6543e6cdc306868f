/*
 * Opens a SQLite file and closes it either explicitly, with errors reported, or silently on
 * destruction.
 */
#include "SqliteConnection.h"

#include "SqliteErrorText.h"
#include "SqliteStatement.h"

#include <sqlite3.h>

namespace mc {

SqliteConnection::SqliteConnection(const QString &path, Threads threads)
{
    const QByteArray name = path.toUtf8();
    const int flags
        = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (threads == Threads::One ? SQLITE_OPEN_NOMUTEX : 0);
    // SQLite usually hands back a connection even when opening fails. The error details are read
    // from it first, then it is closed here, because a constructor that throws never gets its
    // destructor run.
    if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "sem memória");
        const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
        const int systemError = m_db ? sqlite3_system_errno(m_db) : 0;
        sqlite3_close(m_db);
        m_db = nullptr;
        const QString text = QStringLiteral("%1 (%2)").arg(message, path);
        throw DatabaseError(text, QString(), SqliteErrorText::describe(code, systemError, text), code);
    }
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close_v2(m_db);
}

void SqliteConnection::close()
{
    // sqlite3_close refuses while statements are still unfinalized. m_db is then kept, so the
    // destructor can still release it; after a success it is null and the destructor does nothing.
    if (sqlite3_close(m_db) != SQLITE_OK)
        throw SqliteStatement::lastError(m_db, QStringLiteral("fechamento do banco de dados"));
    m_db = nullptr;
}

} // namespace mc
