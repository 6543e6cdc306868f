/*
 * Gathers rows in memory and writes them to one server table, by libpq's COPY when the connection
 * has a native handle and by prepared multi-row INSERTs otherwise. The route is chosen once, at
 * construction, and decides whether values pile up as COPY text or as a flat list of variants. The
 * caller gives each row's values in column order with add(), closes the row with endRow(), and
 * flush() sends what has gathered. Failures on both routes surface as DatabaseError.
 */
#include "ServerBulkInsert.h"

#include "DatabaseError.h"
#include "NativeConnection.h"
#include "ServerErrorText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <libpq-fe.h>

namespace mc {

namespace {

// Rows per INSERT on the route without COPY: few round trips, and far below any driver's limit
// of parameters per statement.
constexpr int rowsPerInsert = 200;

// A failure of libpq as the server's error, SQLSTATE included, so that it reads like the driver's.
[[noreturn]] void failCopy(PGconn *connection, PGresult *result, const QString &statement)
{
    // Without a result the connection's own last message is used, and the SQLSTATE below stays
    // empty.
    const QString text
        = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection)).trimmed();
    const QString state
        = QString::fromLatin1(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr);
    // Released only now: libpq's message and SQLSTATE pointers lead into the result, and both have
    // been copied into QStrings by this point.
    if (result)
        PQclear(result);
    const QSqlError error(QStringLiteral("COPY"), text, QSqlError::StatementError, state);
    throw DatabaseError(ServerErrorText::describe(error), statement);
}

// COPY's text format ends columns at tabs and rows at line breaks and reads a backslash as an
// escape, so these characters go out as two-character escapes. A value that is literally \N
// becomes \\N and so arrives as text, not as null.
void appendEscaped(QByteArray &out, QByteArrayView text)
{
    for (const char c : text) {
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            out.append(c);
        }
    }
}

} // namespace

ServerBulkInsert::ServerBulkInsert(QSqlDatabase &db, QString table, std::vector<Column> columns)
    : m_db(db)
    , m_table(std::move(table))
    , m_columns(std::move(columns))
    , m_copy(nativeConnection(db) != nullptr)
{
}

void ServerBulkInsert::add(QByteArrayView text)
{
    if (m_copy) {
        // The tab goes before every value but the row's first, so no row ends in a separator,
        // which COPY would read as one more column.
        if (m_valuesInRow > 0)
            m_copyData.append('\t');
        // The null marker bypasses appendEscaped, which would double its backslash and turn it
        // into text.
        if (text.isEmpty())
            m_copyData.append("\\N");
        else
            appendEscaped(m_copyData, text);
    } else {
        m_values.push_back(
            text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::fromUtf8(text)));
    }
    ++m_valuesInRow;
}

void ServerBulkInsert::add(std::int64_t number)
{
    if (m_copy) {
        if (m_valuesInRow > 0)
            m_copyData.append('\t');
        m_copyData.append(QByteArray::number(qlonglong(number)));
    } else {
        m_values.push_back(QVariant(qlonglong(number)));
    }
    ++m_valuesInRow;
}

void ServerBulkInsert::endRow()
{
    // Checked in debug builds only. flushByInsert finds the rows by cutting m_values at every
    // column count, so one short row would shift the values of all rows after it.
    Q_ASSERT(m_valuesInRow == int(m_columns.size()));
    if (m_copy)
        m_copyData.append('\n');
    m_valuesInRow = 0;
    ++m_rows;
}

void ServerBulkInsert::flush()
{
    if (m_rows == 0)
        return;
    if (PGconn *connection = m_copy ? nativeConnection(m_db) : nullptr)
        flushByCopy(connection);
    else
        flushByInsert();
    m_rows = 0;
}

// The handle is a void pointer because the class's header does not include libpq.
void ServerBulkInsert::flushByCopy(void *handle)
{
    PGconn *connection = static_cast<PGconn *>(handle);
    QStringList names;
    for (const Column &column : m_columns)
        names << QLatin1String(column.name);
    const QString statement
        = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(m_table, names.join(QStringLiteral(", ")));
    PGresult *result = PQexec(connection, statement.toUtf8().constData());
    // From this status on the connection is in copy mode and takes only copy data until the copy
    // is ended.
    if (PQresultStatus(result) != PGRES_COPY_IN)
        failCopy(connection, result, statement);
    PQclear(result);
    // Sent in pieces: libpq copies what it is given into its own buffer.
    constexpr qsizetype piece = 1 << 20;
    // A buffer of 2.5 MiB goes as pieces of 1, 1 and 0.5 MiB. A piece may end in the middle of a
    // row, since COPY reads the pieces as one stream. The first piece refused ends the loop.
    bool sent = true;
    for (qsizetype at = 0; sent && at < m_copyData.size(); at += piece)
        sent = PQputCopyData(
                   connection, m_copyData.constData() + at, int(std::min(piece, m_copyData.size() - at)))
            == 1;
    m_copyData.clear();
    // Ending with a message instead of null makes the server fail the COPY, so an interrupted
    // stream is not taken for a complete one.
    if (PQputCopyEnd(connection, sent ? nullptr : "envio interrompido") != 1)
        failCopy(connection, nullptr, statement);
    bool failed = !sent;
    PGresult *failure = nullptr;
    // libpq accepts no further command until PQgetResult has returned null, so all results are
    // drained even after a failure. The first bad one is kept for its message, and failCopy
    // releases it; the others are cleared here.
    while ((result = PQgetResult(connection)) != nullptr) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && !failure) {
            failure = result;
            failed = true;
        } else {
            PQclear(result);
        }
    }
    if (failed)
        failCopy(connection, failure, statement);
}

// Each placeholder is cast to its column's type, because the values are bound as texts or 64-bit
// integers whatever the column holds. Two rows of two columns give (CAST(? AS a), CAST(? AS b)),
// (CAST(? AS a), CAST(? AS b)).
QString ServerBulkInsert::insertText(int rows) const
{
    QStringList names;
    QStringList marks;
    for (const Column &column : m_columns) {
        names << QLatin1String(column.name);
        marks << QStringLiteral("CAST(? AS %1)").arg(QLatin1String(column.type));
    }
    const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

// Full batches share one statement prepared once; a shorter last batch gets its own. With 450 rows
// the batches are 200, 200 and 50, so two statements are prepared and three are executed.
void ServerBulkInsert::flushByInsert()
{
    const std::size_t width = m_columns.size();
    QSqlQuery full(m_db);
    bool fullPrepared = false;
    for (std::size_t first = 0; first < m_values.size();) {
        const int rows = int(std::min<std::size_t>(rowsPerInsert, (m_values.size() - first) / width));
        QSqlQuery partial(m_db);
        QSqlQuery &query = rows == rowsPerInsert ? full : partial;
        if (&query == &partial || !fullPrepared) {
            if (!query.prepare(insertText(rows)))
                throw DatabaseError(ServerErrorText::describe(query.lastError(), m_db), m_table);
            fullPrepared = fullPrepared || &query == &full;
        }
        // Placeholders are numbered from 0 across the whole batch: value c of row r is at r *
        // width + c, the same order in which add() stored them.
        for (std::size_t i = 0; i < std::size_t(rows) * width; ++i)
            query.bindValue(int(i), m_values[first + i]);
        if (!query.exec())
            throw DatabaseError(ServerErrorText::describe(query.lastError(), m_db), m_table);
        first += std::size_t(rows) * width;
    }
    m_values.clear();
}

} // namespace mc
