/*
 * Wraps one prepared statement through its cycle of binding, stepping and resetting, and turns
 * SQLite's error codes into exceptions. Failures go through lastError(), which reads the
 * connection's current error state, so it has to be called before another SQLite call on that
 * connection. run() does the whole cycle after binding; a caller that reads rows uses step() and
 * the column getters instead.
 */
#include "SqliteStatement.h"

#include "SqliteErrorText.h"

#include <sqlite3.h>

namespace mc {

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql)
    : m_db(db)
    , m_sql(sql)
{
    // A failed prepare leaves m_stmt null, so throwing from the constructor leaks nothing.
    if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        fail();
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::execute(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied before it is freed. Statements of the script that ran before the
        // failing one are not undone here.
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw lastError(db, QString::fromUtf8(sql), text);
    }
}

DatabaseError SqliteStatement::lastError(sqlite3 *db, const QString &statement, const QString &engineText)
{
    const QString text = engineText.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : engineText;
    const int code = sqlite3_extended_errcode(db);
    return DatabaseError(
        text, statement, SqliteErrorText::describe(code, sqlite3_system_errno(db), text), code);
}

void SqliteStatement::fail() const
{
    throw lastError(m_db, QString::fromUtf8(m_sql));
}

void SqliteStatement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail();
}

void SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
}

void SqliteStatement::bindInt(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
}

void SqliteStatement::bindDouble(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
}

void SqliteStatement::bindText(int index, const QByteArray &utf8)
{
    // SQLite takes its own copy, so the argument may be a temporary, as in the QString overload.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindBlob(int index, const QByteArray &bytes)
{
    check(sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is captured before the reset, which is itself a call on the connection. Resetting
    // lets the statement be bound and run again.
    const DatabaseError error = lastError(m_db, QString::fromUtf8(m_sql));
    sqlite3_reset(m_stmt);
    throw error;
}

void SqliteStatement::run()
{
    while (step()) { }
    reset();
}

void SqliteStatement::reset()
{
    // SQLite rejects new bindings on a statement that is still mid-run, so the reset comes first.
    // Clearing then makes a parameter left unbound next time null instead of a leftover. The
    // return code would only repeat an error that step() has already thrown.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

int SqliteStatement::typeAt(int column) const
{
    return sqlite3_column_type(m_stmt, column);
}

std::int64_t SqliteStatement::intAt(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::doubleAt(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString SqliteStatement::textAt(int column) const
{
    // Text first, then its length, since the conversion can change the byte count. A null column
    // gives a null QString.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)) : QString();
}

const char *SqliteStatement::rawTextAt(int column) const
{
    return reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
}

} // namespace mc
