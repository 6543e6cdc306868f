#pragma once

#include <QString>

struct sqlite3;

namespace mc {

// A raw SQLite connection of our own (for bulk loading, outside Qt's connection registry), closed
// on destruction. Opening creates the file when missing; failures raise DatabaseError.
class SqliteConnection {
public:
    // A connection used by one thread only may skip SQLite's locking of every call.
    enum class Threads { Shared, One };
    explicit SqliteConnection(const QString &path, Threads threads = Threads::Shared);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    sqlite3 *handle() const { return m_db; }
    // Closes now and reports a failure to close (which would leave the file incomplete).
    void close();

private:
    sqlite3 *m_db = nullptr;
};

} // namespace mc
