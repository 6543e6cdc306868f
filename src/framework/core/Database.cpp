/*
 * Holds the name of one Qt connection, either borrowed from the host through attach() or opened on
 * the first connection() call by m_opener. m_attached tells the two apart and decides in detach()
 * whether the connection is closed or merely forgotten. Queries register here so that they can be
 * closed before the connection goes.
 */
#include "Database.h"

#include "DatabaseError.h"
#include "DatabaseRegistry.h"
#include "Error.h"
#include "Query.h"

#include <QSqlError>

namespace mc {

Database::Database(QString databaseName, QObject *parent)
    : QObject(parent)
    , m_databaseName(std::move(databaseName))
{
    DatabaseRegistry::add(this);
}

Database::~Database()
{
    // Queries are closed first, while the connection they use still exists.
    closeDataSets();
    detach();
    DatabaseRegistry::remove(this);
}

void Database::setParams(const QStringList &params)
{
    if (m_attached)
        throw Error(
            QStringLiteral("Os parâmetros do banco de dados não podem mudar enquanto ele está conectado."));
    m_params = params;
}

QString Database::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        // Only the first equals sign separates, so "key=a=b" gives "a=b". The first line with a
        // matching key wins, and a line without an equals sign gives an empty value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return QString();
}

void Database::attach(const QString &connectionName)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    // Checked before detach(), so a refused name leaves the current connection in place.
    if (!db.isValid() || !db.isOpen())
        throw Error(QStringLiteral("A conexão \"%1\" não está aberta.").arg(connectionName));
    detach();
    m_connectionName = connectionName;
    m_attached = true;
}

void Database::detach()
{
    if (m_connectionName.isEmpty())
        return;
    const QString name = m_connectionName;
    const bool own = !m_attached;
    m_connectionName.clear();
    m_attached = false;
    if (own) {
        {
            // The handle must be destroyed before removeDatabase(), hence the inner block.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase Database::connection()
{
    if (m_attached) {
        // The host may close or remove its connection while we still hold its name.
        const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.isValid() || !db.isOpen())
            throw Error(
                QStringLiteral("A conexão \"%1\" do programa foi fechada; o banco de dados \"%2\" não está "
                               "disponível.")
                    .arg(m_connectionName, m_databaseName));
        return db;
    }
    if (m_connectionName.isEmpty()) {
        if (!m_opener)
            throw Error(QStringLiteral("O banco de dados \"%1\" não está conectado.").arg(m_databaseName));
        const QString name = m_opener(m_params);
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isValid() || !db.isOpen())
            throw DatabaseError(db.lastError().text(), QString());
        // The name is stored before m_afterConnect runs, so a connection() call made from it finds
        // this connection instead of opening another.
        m_connectionName = name;
        m_attached = false;
        if (m_afterConnect) {
            try {
                m_afterConnect(*this);
            } catch (...) {
                // A connection whose setup failed is closed, so the next call starts again with
                // m_opener.
                detach();
                throw;
            }
        }
    }
    return QSqlDatabase::database(m_connectionName, false);
}

void Database::registerDataSet(Query *query)
{
    if (!m_dataSets.contains(query))
        m_dataSets.append(query);
}

void Database::unregisterDataSet(Query *query)
{
    m_dataSets.removeAll(query);
}

void Database::closeDataSets()
{
    // The loop runs over a copy, so a query that unregisters while it closes cannot disturb it.
    // Queries already destroyed read as null and are skipped.
    const auto dataSets = m_dataSets;
    for (const QPointer<Query> &query : dataSets) {
        if (query)
            query->close();
    }
    m_dataSets.clear();
}

} // namespace mc
