#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace mc {

// Where a program finds its database, as given on a command line or in the connection settings:
//   a file path                               the embedded database in that file
//   postgresql://user@host:port/dbname[?opts] a PostgreSQL server (libpq's URI form); the password
//                                             comes from PGPASSWORD or the password file
//                                             (~/.pgpass, PGPASSFILE), never from the URI
//   odbc:NAME                                 a data source of the system's ODBC configuration
class ConnectionTarget {
public:
    enum class Kind { File, Postgresql, Odbc };

    // Throws mc::Error with a Portuguese message for an empty text, a URI that carries a
    // password, a URI that cannot be read or an ODBC target without a name.
    static ConnectionTarget parse(const QString &text);

    Kind kind() const { return m_kind; }
    bool isServer() const { return m_kind != Kind::File; }
    // The file of an embedded database (Kind::File only).
    const QString &filePath() const { return m_filePath; }
    // The target as the user may read it in a message: never holds a secret.
    QString displayText() const;

    // Adds the Qt connection connectionName for a server target and opens it. On failure removes
    // the connection again and throws DatabaseError with a Portuguese message that names the
    // target. Throws mc::Error for a file target.
    QSqlDatabase openServer(const QString &connectionName) const;

private:
    Kind m_kind = Kind::File;
    QString m_filePath;
    QString m_host;
    int m_port = -1;
    QString m_user;
    QString m_databaseName;
    QStringList m_options; // libpq options from the URI's query, "key=value"
    QString m_dataSource;
};

} // namespace mc
