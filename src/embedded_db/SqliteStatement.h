#pragma once

#include "DatabaseError.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace mc {

// A prepared statement on a raw SQLite connection, finalized on destruction. Every failure is
// raised as a DatabaseError carrying SQLite's message and the statement text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Runs one or more statements that return no rows.
    static void execute(sqlite3 *db, const char *sql);
    // The connection's last failure as an exception: the engine's text (or engineText when given),
    // its extended code and, for a failure of the disk, the file or a lock, the cause in Portuguese.
    static DatabaseError lastError(
        sqlite3 *db, const QString &statement, const QString &engineText = QString());

    void bindNull(int index);
    void bindInt(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, const QByteArray &utf8);
    void bindText(int index, const QString &text) { bindText(index, text.toUtf8()); }
    void bindBlob(int index, const QByteArray &bytes);

    // Advances to the next row; false at the end.
    bool step();
    // Runs a statement that returns no rows, then resets it for the next bindings.
    void run();
    void reset();

    bool isNull(int column) const;
    // SQLite's storage class of the column (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...); ask
    // before reading the column, since reading it as another kind may convert it.
    int typeAt(int column) const;
    std::int64_t intAt(int column) const;
    double doubleAt(int column) const;
    QString textAt(int column) const;
    // Text of a column as UTF-8 bytes, valid until the next step or reset.
    const char *rawTextAt(int column) const;

private:
    [[noreturn]] void fail() const;
    void check(int rc) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QByteArray m_sql;
};

} // namespace mc
