#include "SqliteConnection.h"

#include "DatabaseError.h"

#include <sqlite3.h>

namespace mc {

SqliteConnection::SqliteConnection(const QString &path, Threads threads)
{
    const QByteArray name = path.toUtf8();
    const int flags
        = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (threads == Threads::One ? SQLITE_OPEN_NOMUTEX : 0);
    if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "sem memória");
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(QStringLiteral("%1 (%2)").arg(message, path), QString());
    }
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close_v2(m_db);
}

void SqliteConnection::close()
{
    if (sqlite3_close(m_db) != SQLITE_OK)
        throw DatabaseError(
            QString::fromUtf8(sqlite3_errmsg(m_db)), QStringLiteral("fechamento do banco de dados"));
    m_db = nullptr;
}

} // namespace mc
