#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace mc {

// Rows into one server table in bulk, in the caller's transaction. On PostgreSQL's own driver they
// go by COPY through libpq on the driver's connection (Qt's driver has no COPY); through any other
// driver by prepared INSERTs of many rows each. Rows gather in memory until flush(), which sends
// them as one COPY or a few INSERTs; the caller flushes often enough to keep memory flat and in
// the order its references need.
//
// Values are texts in PostgreSQL's input syntax (ISO dates, amounts with a point); an empty text
// is stored as null, as the server copy has always stored it.
class ServerBulkInsert {
public:
    struct Column {
        const char *name;
        const char *type; // the column's SQL type, for the casts of the INSERT route
    };

    ServerBulkInsert(QSqlDatabase &db, QString table, std::vector<Column> columns);

    void add(QByteArrayView text);
    void add(std::int64_t number);
    // Closes the row; the row must have one value per column.
    void endRow();
    std::int64_t pendingRows() const { return m_rows; }
    // Sends the rows gathered. Throws DatabaseError, with the server's words.
    void flush();

private:
    void flushByCopy(void *connection);
    void flushByInsert();
    QString insertText(int rows) const;

    QSqlDatabase m_db;
    QString m_table;
    std::vector<Column> m_columns;
    // COPY's text format for the native route; the values of each row for the INSERT route.
    bool m_copy = false;
    QByteArray m_copyData;
    std::vector<QVariant> m_values;
    std::int64_t m_rows = 0;
    int m_valuesInRow = 0;
};

} // namespace mc
