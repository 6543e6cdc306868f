#include "Query.h"

#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseRegistry.h"
#include "Error.h"
#include "ServerErrorText.h"
#include "SqlParameterParser.h"
#include "SqliteErrorText.h"
#include "Statements.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace mc {

namespace {

DataType typeFromDeclaration(const QByteArray &declared)
{
    const QByteArray upper = declared.toUpper();
    if (upper.isEmpty())
        return DataType::Unknown;
    if (upper.contains("DATETIME") || upper.contains("TIMESTAMP"))
        return DataType::DateTime;
    if (upper.contains("DATE"))
        return DataType::Date;
    if (upper.contains("INT"))
        return DataType::Integer;
    if (upper.contains("CHAR") || upper.contains("TEXT") || upper.contains("CLOB"))
        return DataType::String;
    if (upper.contains("BLOB"))
        return DataType::Blob;
    return DataType::Float; // REAL, FLOAT, DOUBLE, NUMERIC, NUMBER, DECIMAL
}

DataType typeFromMetaType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return DataType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return DataType::Float;
    case QMetaType::QString:
        return DataType::String;
    case QMetaType::QDate:
        return DataType::Date;
    case QMetaType::QDateTime:
        return DataType::DateTime;
    case QMetaType::QByteArray:
        return DataType::Blob;
    default:
        return DataType::Unknown;
    }
}

QMetaType metaTypeOf(DataType type)
{
    switch (type) {
    case DataType::Float:
        return QMetaType(QMetaType::Double);
    case DataType::Integer:
        return QMetaType(QMetaType::LongLong);
    case DataType::Date:
        return QMetaType(QMetaType::QDate);
    case DataType::DateTime:
        return QMetaType(QMetaType::QDateTime);
    case DataType::Blob:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// The embedded database keeps dates as ISO text and, like the production server, reads an empty
// text as null.
QVariant embeddedValue(const QueryParam &param)
{
    if (param.isNull())
        return QVariant();
    const QVariant &value = param.value();
    switch (param.dataType()) {
    case DataType::Date:
        return value.toDate().toString(Qt::ISODate);
    case DataType::DateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case DataType::String:
        return value.toString().isEmpty() ? QVariant() : value;
    default:
        return value;
    }
}

// A server, like the production one, reads an empty text as null.
QVariant serverValue(const QueryParam &param)
{
    if (param.isNull())
        return QVariant();
    if (param.dataType() == DataType::String && param.value().toString().isEmpty())
        return QVariant();
    return param.value();
}

// The server's own words when the driver passed them on; a connection lost half-way is said in
// the user's words, since nothing can translate it on the server any more.
QString serverMessage(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (ServerErrorText::isConnectionLost(text))
        return ServerErrorText::describe(error);
    return text;
}

// The embedded engine's connection behind a Qt connection; null for any other driver.
sqlite3 *sqliteHandle(const QSqlDatabase &connection)
{
    if (!connection.isValid() || !connection.driver())
        return nullptr;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

Query::Query(QObject *parent, QString databaseName)
    : QObject(parent)
    , m_databaseName(std::move(databaseName))
{
}

Query::~Query()
{
    close();
}

void Query::setDatabaseName(const QString &name)
{
    close();
    m_databaseName = name;
}

void Query::setSql(const QStringList &lines)
{
    m_lines = lines;
    textChanged();
}

void Query::setSqlText(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addLine(const QString &line)
{
    m_lines.append(line);
    textChanged();
}

void Query::insertLine(int index, const QString &line)
{
    m_lines.insert(qBound(0, index, int(m_lines.size())), line);
    textChanged();
}

void Query::removeLine(int index)
{
    if (index >= 0 && index < m_lines.size()) {
        m_lines.removeAt(index);
        textChanged();
    }
}

void Query::clearSql()
{
    m_lines.clear();
    textChanged();
}

void Query::setStatement(const QString &statementName)
{
    setSql(Statements::lines(statementName, dialect()));
}

SqlDialect Query::dialect() const
{
    return DatabaseRegistry::find(m_databaseName).dialect();
}

std::unique_ptr<Query> Query::forStatement(const QString &statementName, const QString &databaseName)
{
    auto query = std::make_unique<Query>(nullptr, databaseName);
    query->setStatement(statementName);
    return query;
}

void Query::textChanged()
{
    close();
    const QStringList names = SqlParameterParser::parse(sqlText()).names;
    std::vector<QueryParam> derived;
    derived.reserve(names.size());
    for (const QString &name : names) {
        const QueryParam *old = findParam(name);
        derived.push_back(old ? *old : QueryParam(name));
    }
    m_params = std::move(derived);
}

QueryParam *Query::findParam(const QString &name)
{
    for (QueryParam &param : m_params) {
        if (param.name().compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

QueryParam &Query::paramByName(const QString &name)
{
    if (QueryParam *param = findParam(name))
        return *param;
    throw Error(QStringLiteral("Parâmetro \"%1\" não encontrado.").arg(name));
}

void Query::assignParams(const std::vector<QueryParam> &params)
{
    for (const QueryParam &source : params) {
        if (QueryParam *target = findParam(source.name()))
            target->assignFrom(source);
    }
}

void Query::raise(const QSqlError &error) const
{
    const QString text = serverMessage(error);
    QSqlDatabase connection;
    try {
        if (m_database)
            connection = m_database->connection();
    } catch (const Error &) {
        // A connection the host closed meanwhile: the driver's text alone.
    }
    if (sqlite3 *db = sqliteHandle(connection)) {
        int code = sqlite3_extended_errcode(db);
        if (code == SQLITE_OK)
            code = error.nativeErrorCode().toInt();
        throw DatabaseError(
            text, sqlText(), SqliteErrorText::describe(code, sqlite3_system_errno(db), text), code);
    }
    if (connection.isValid())
        throw DatabaseError(text, sqlText(), ServerErrorText::describe(error, connection));
    throw DatabaseError(text, sqlText());
}

void Query::bindAll(QSqlQuery &query, const QStringList &occurrences)
{
    const SqlDialect dialect = dialectOf(m_database->connection());
    const bool embedded = dialect == SqlDialect::Sqlite;
    for (int i = 0; i < occurrences.size(); ++i) {
        const QueryParam &param = paramByName(occurrences.at(i));
        QVariant value = embedded               ? embeddedValue(param)
            : dialect == SqlDialect::Postgresql ? serverValue(param)
                                                : param.value();
        if (value.isNull())
            value = QVariant(embedded ? QMetaType(QMetaType::QString) : metaTypeOf(param.dataType()));
        query.bindValue(i, value);
    }
}

void Query::open()
{
    if (m_active)
        return;
    if (m_beforeOpen)
        m_beforeOpen(*this);
    m_database = &DatabaseRegistry::find(m_databaseName);
    const auto parsed = SqlParameterParser::parse(sqlText());
    QSqlDatabase connection = m_database->connection();
    auto query = std::make_unique<QSqlQuery>(connection);
    // The native PostgreSQL driver streams a forward-only result row by row and loses the rest of
    // it when another statement runs on the connection meanwhile, as the report's lookups do while
    // it is read; there the server's result is taken whole.
    query->setForwardOnly(connection.driverName() != QLatin1String("QPSQL"));
    if (!query->prepare(parsed.executableText))
        raise(query->lastError());
    bindAll(*query, parsed.occurrences);
    if (!query->exec())
        raise(query->lastError());
    m_query = std::move(query);
    m_active = true;
    m_fullyFetched = !m_query->isSelect();
    m_rows.clear();
    m_originals.clear();
    m_current = 0;
    m_discarded = 0;
    m_database->registerDataSet(this);
    try {
        readFieldInfo();
        m_eof = !fetchOne();
        if (m_fieldTypes.size() && !m_rows.empty()) {
            // Columns without a declared kind (expressions) take the kind of their first value.
            for (size_t i = 0; i < m_fieldTypes.size(); ++i) {
                if (m_fieldTypes[i] == DataType::Unknown)
                    m_fieldTypes[i] = typeFromMetaType(m_rows.front().at(int(i)).typeId());
            }
        }
    } catch (...) {
        close();
        throw;
    }
}

void Query::readFieldInfo()
{
    const QSqlRecord record = m_query->record();
    m_fieldNames.clear();
    m_fieldTypes.clear();
    sqlite3_stmt *statement = nullptr;
    const QVariant handle = m_query->result()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    m_nativeStatement = m_unidirectional && !m_cachedUpdates ? statement : nullptr;
    for (int i = 0; i < record.count(); ++i) {
        m_fieldNames << record.fieldName(i);
        DataType type = DataType::Unknown;
        if (statement) {
            const char *declared = sqlite3_column_decltype(statement, i);
            type = declared ? typeFromDeclaration(QByteArray(declared)) : DataType::Unknown;
        } else {
            type = typeFromMetaType(record.field(i).metaType().id());
        }
        m_fieldTypes.push_back(type);
    }
}

bool Query::fetchOne()
{
    if (m_fullyFetched || !m_query)
        return false;
    // The driver has stepped to the first row while running the statement; the rest are read here.
    if (m_nativeStatement && (!m_rows.empty() || m_discarded > 0))
        return fetchNative();
    if (!m_query->next()) {
        // A failed fetch (I/O error, lost connection) must never pass for the end of the data.
        if (m_query->lastError().isValid()) {
            raise(m_query->lastError());
        }
        m_fullyFetched = true;
        return false;
    }
    QVariantList row;
    row.reserve(m_fieldNames.size());
    for (int i = 0; i < m_fieldNames.size(); ++i)
        row.append(m_query->value(i));
    if (m_unidirectional && !m_rows.empty()) {
        m_rows.clear();
        ++m_discarded;
    }
    m_rows.push_back(std::move(row));
    return true;
}

bool Query::fetchNative()
{
    const int status = sqlite3_step(m_nativeStatement);
    if (status == SQLITE_DONE) {
        // The last row is gone with the step; its fields now read as null. As the driver does, the
        // statement lets go of the database at its end.
        sqlite3_reset(m_nativeStatement);
        if (m_nativeRow)
            m_rows.back() = QVariantList(m_fieldNames.size(), QVariant(QMetaType::fromType<QString>()));
        m_nativeRow = false;
        m_fullyFetched = true;
        return false;
    }
    if (status != SQLITE_ROW) {
        // The driver's error for a failed fetch, with the engine's message.
        const QSqlError error(QStringLiteral("Unable to fetch row"),
            QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_nativeStatement))),
            QSqlError::ConnectionError, QString::number(status));
        sqlite3_reset(m_nativeStatement);
        raise(error);
    }
    m_rows.clear();
    ++m_discarded;
    m_rows.emplace_back();
    m_nativeRow = true;
    return true;
}

// A field of the current row, converted as the driver converts it.
QVariant Query::nativeValue(int index) const
{
    switch (sqlite3_column_type(m_nativeStatement, index)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_nativeStatement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_nativeStatement, index);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_nativeStatement, index)),
            sqlite3_column_bytes(m_nativeStatement, index));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default: {
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(m_nativeStatement, index));
        return QString(text, sqlite3_column_bytes16(m_nativeStatement, index) / qsizetype(sizeof(QChar)));
    }
    }
}

void Query::close()
{
    if (m_database && m_active)
        m_database->unregisterDataSet(this);
    m_nativeStatement = nullptr;
    m_nativeRow = false;
    m_query.reset();
    m_active = false;
    m_eof = true;
    m_fullyFetched = false;
    m_rows.clear();
    m_originals.clear();
    m_current = 0;
    m_discarded = 0;
}

void Query::execSql()
{
    close();
    Database &database = DatabaseRegistry::find(m_databaseName);
    m_database = &database;
    QSqlDatabase connection = database.connection();
    // The embedded database runs one statement per call, so a script is run piece by piece; the
    // production server takes a block as a whole.
    const QStringList pieces = dialectOf(connection) == SqlDialect::Sqlite
        ? SqlParameterParser::splitStatements(sqlText())
        : QStringList { sqlText() };
    for (const QString &piece : pieces) {
        const auto parsed = SqlParameterParser::parse(piece);
        QSqlQuery query(connection);
        if (!query.prepare(parsed.executableText))
            raise(query.lastError());
        bindAll(query, parsed.occurrences);
        if (!query.exec())
            raise(query.lastError());
        // Procedure calls written as a select run to the end so every error surfaces.
        while (query.isSelect() && query.next()) { }
        if (query.isSelect() && query.lastError().isValid())
            raise(query.lastError());
    }
}

void Query::ensureOpen() const
{
    if (!m_active)
        throw Error(QStringLiteral("A consulta não está aberta."));
}

void Query::first()
{
    ensureOpen();
    if (m_unidirectional && m_discarded > 0)
        throw Error(QStringLiteral("Uma consulta unidirecional não volta ao primeiro registro."));
    m_current = 0;
    m_eof = m_rows.empty() && !fetchOne();
}

void Query::next()
{
    ensureOpen();
    if (m_eof)
        return;
    const int local = m_current - m_discarded;
    if (local + 1 < int(m_rows.size())) {
        ++m_current;
        return;
    }
    if (fetchOne())
        ++m_current;
    else
        m_eof = true;
}

void Query::moveTo(int row)
{
    ensureOpen();
    while (row >= m_discarded + int(m_rows.size()) && fetchOne()) { }
    if (row < m_discarded || row >= m_discarded + int(m_rows.size()))
        throw Error(QStringLiteral("Registro %1 fora da consulta.").arg(row));
    m_current = row;
    m_eof = false;
}

int Query::fetchMore(int count)
{
    int fetched = 0;
    while (fetched < count && fetchOne())
        ++fetched;
    return fetched;
}

void Query::fetchAll()
{
    while (fetchOne()) { }
}

int Query::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

FieldValue Query::fieldAt(int row, int index) const
{
    ensureOpen();
    if (index < 0 || index >= m_fieldNames.size())
        throw Error(QStringLiteral("Campo %1 fora da consulta.").arg(index));
    const int local = row - m_discarded;
    QVariant value;
    if (m_nativeRow && local == 0 && m_rows.size() == 1)
        value = nativeValue(index);
    else if (local >= 0 && local < int(m_rows.size()))
        value = m_rows.at(local).at(index);
    return FieldValue(m_fieldNames.at(index), m_fieldTypes.at(index), value);
}

FieldValue Query::field(int index) const
{
    return fieldAt(m_eof && m_rows.empty() ? -1 : m_current, index);
}

FieldValue Query::fieldByName(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Campo \"%1\" não encontrado.").arg(name));
    return field(index);
}

void Query::setCachedUpdates(bool on)
{
    if (!on)
        m_originals.clear();
    m_cachedUpdates = on;
}

void Query::setValueAt(int row, int index, const QVariant &value)
{
    ensureOpen();
    if (!m_cachedUpdates)
        throw Error(QStringLiteral("A consulta não permite edição."));
    const int local = row - m_discarded;
    if (local < 0 || local >= int(m_rows.size()) || index < 0 || index >= m_fieldNames.size())
        throw Error(QStringLiteral("Registro %1 fora da consulta.").arg(row));
    const auto key = std::make_pair(row, index);
    const bool saved
        = std::any_of(m_originals.begin(), m_originals.end(), [&](const auto &e) { return e.first == key; });
    if (!saved)
        m_originals.emplace_back(key, m_rows[local][index]);
    m_rows[local][index] = value;
}

void Query::cancelUpdates()
{
    for (const auto &[key, value] : m_originals) {
        const int local = key.first - m_discarded;
        if (local >= 0 && local < int(m_rows.size()))
            m_rows[local][key.second] = value;
    }
    m_originals.clear();
}

} // namespace mc
