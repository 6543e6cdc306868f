#pragma once

#include "SqlDialect.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

namespace mc {

class Query;

// The database component every query reaches by its database name. It either works on a
// connection someone else opened (attach: the host's connection, in the host's session) or opens
// one of its own from its parameter list on first use.
class Database : public QObject {
    Q_OBJECT
public:
    // Opens a connection of our own from the parameter list; returns the connection's name.
    using ConnectionOpener = std::function<QString(const QStringList &params)>;
    using AfterConnect = std::function<void(Database &)>;

    explicit Database(QString databaseName, QObject *parent = nullptr);
    ~Database() override;

    const QString &databaseName() const { return m_databaseName; }

    // Parameter list as "NAME=value" lines. Cannot change while attached to a connection.
    const QStringList &params() const { return m_params; }
    void setParams(const QStringList &params);
    // Value of a parameter, names matched without regard to case; the first line wins.
    QString paramValue(const QString &name) const;

    // Works on the named, already open connection from now on. Never closes it.
    void attach(const QString &connectionName);
    // Drops the reference to an attached connection, or closes a connection of our own.
    void detach();
    bool isConnected() const { return !m_connectionName.isEmpty(); }
    bool isAttached() const { return m_attached; }

    void setConnectionOpener(ConnectionOpener opener) { m_opener = std::move(opener); }
    void setAfterConnect(AfterConnect handler) { m_afterConnect = std::move(handler); }

    // The connection to run statements on; opens our own when none is attached.
    QSqlDatabase connection();
    SqlDialect dialect() { return dialectOf(connection()); }

    // Closes every query that uses this database.
    void closeDataSets();

    // Queries announce themselves while open so closeDataSets() can reach them.
    void registerDataSet(Query *query);
    void unregisterDataSet(Query *query);

private:
    QString m_databaseName;
    QStringList m_params;
    QString m_connectionName;
    bool m_attached = false;
    ConnectionOpener m_opener;
    AfterConnect m_afterConnect;
    QList<QPointer<Query>> m_dataSets;
};

} // namespace mc
