#pragma once

#include "DataType.h"
#include "FieldValue.h"
#include "QueryParam.h"
#include "SqlDialect.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QSqlError;
class QSqlQuery;
struct sqlite3_stmt;

namespace mc {

class Database;

// The query component. Its statement is a list of lines; changing the lines closes the query and
// derives the parameters again, keeping the values of names that survive. Rows are fetched as
// the caller moves through them and kept (unless unidirectional), so grids can show what has been
// fetched and ask for more. Edits to fetched rows are possible only with cached updates on and
// never reach the database.
class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr, QString databaseName = QStringLiteral("Data_Base"));
    ~Query() override;

    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);

    // --- statement text
    const QStringList &sql() const { return m_lines; }
    QString sqlText() const { return m_lines.join(QLatin1Char('\n')); }
    void setSql(const QStringList &lines);
    // Stores the text as lines split at line breaks.
    void setSqlText(const QString &text);
    void addLine(const QString &line);
    void insertLine(int index, const QString &line);
    void removeLine(int index);
    void clearSql();
    // Takes one of the library's statements, in the dialect of this query's database.
    void setStatement(const QString &statementName);
    // The dialect of this query's database (connecting it when needed).
    SqlDialect dialect() const;
    // A query of its own holding one of the library's statements, for one operation.
    static std::unique_ptr<Query> forStatement(
        const QString &statementName, const QString &databaseName = QStringLiteral("Data_Base"));

    // --- parameters (names matched without regard to case)
    const std::vector<QueryParam> &params() const { return m_params; }
    // Throws mc::Error when the statement has no such parameter.
    QueryParam &paramByName(const QString &name);
    QueryParam *findParam(const QString &name);
    // Assigns kinds and values of a copy to the parameters of the same names.
    void assignParams(const std::vector<QueryParam> &params);

    // --- running
    void setBeforeOpen(std::function<void(Query &)> handler) { m_beforeOpen = std::move(handler); }
    // Runs the statement and positions on the first row. Does nothing when already open.
    void open();
    void close();
    // Runs a statement that returns no rows.
    void execSql();
    bool isActive() const { return m_active; }
    // Keep only the current row: for long one-way reads such as exports. Past the last row of a
    // one-way read its fields read as null.
    void setUnidirectional(bool on) { m_unidirectional = on; }

    // --- navigation
    void first();
    void next();
    bool eof() const { return m_eof; }
    bool isEmpty() const { return m_active && m_rows.empty() && m_fullyFetched; }
    int recNo() const { return m_current; }
    // Moves to a fetched row (grids).
    void moveTo(int row);

    // --- fetched rows (grids)
    int fetchedRowCount() const { return int(m_rows.size()); }
    bool isFullyFetched() const { return m_fullyFetched; }
    // Fetches up to count more rows; returns how many arrived.
    int fetchMore(int count);
    void fetchAll();

    // --- fields
    int fieldCount() const { return int(m_fieldNames.size()); }
    const QString &fieldName(int index) const { return m_fieldNames.at(index); }
    DataType fieldType(int index) const { return m_fieldTypes.at(index); }
    // -1 when absent.
    int fieldIndex(const QString &name) const;
    // Field of the current row; throws mc::Error when the field does not exist.
    FieldValue fieldByName(const QString &name) const;
    FieldValue field(int index) const;
    FieldValue fieldAt(int row, int index) const;

    // --- cached edits
    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setValueAt(int row, int index, const QVariant &value);
    // Puts every edited value back as it was fetched.
    void cancelUpdates();

private:
    void textChanged();
    bool fetchOne();
    void ensureOpen() const;
    // The driver's error as a DatabaseError, with the cause in the user's words when the disk, the
    // file, a lock or the connection failed.
    [[noreturn]] void raise(const QSqlError &error) const;
    void bindAll(QSqlQuery &query, const QStringList &occurrences);
    void readFieldInfo();
    bool fetchNative();
    QVariant nativeValue(int index) const;

    QString m_databaseName;
    QStringList m_lines;
    std::vector<QueryParam> m_params;
    std::function<void(Query &)> m_beforeOpen;

    std::unique_ptr<QSqlQuery> m_query;
    // A one-way read of the embedded database steps the statement itself after the first row and
    // converts only the fields asked for: the driver would convert every column of every row.
    sqlite3_stmt *m_nativeStatement = nullptr;
    bool m_nativeRow = false; // the current row is read from m_nativeStatement
    Database *m_database = nullptr;
    bool m_active = false;
    bool m_unidirectional = false;
    bool m_fullyFetched = false;
    bool m_eof = true;
    int m_current = 0;
    int m_discarded = 0; // rows dropped in unidirectional mode

    QStringList m_fieldNames;
    std::vector<DataType> m_fieldTypes;
    std::vector<QVariantList> m_rows;

    bool m_cachedUpdates = false;
    std::vector<std::pair<std::pair<int, int>, QVariant>> m_originals;
};

} // namespace mc
