#include "EmbeddedDatabaseFile.h"

#include "DatabaseError.h"
#include "EmbeddedDatabase.h"
#include "OpenDatabases.h"
#include "SqliteErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>
#include <sys/statvfs.h>

namespace mc {

namespace {

constexpr qsizetype headerSize = 100;

// The first bytes of the file; throws when it cannot be read.
QByteArray readHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o banco de dados \"%1\": %2.")
                        .arg(path, file.errorString()));
    return file.read(headerSize);
}

bool onReadOnlyFileSystem(const QString &path)
{
    struct statvfs info { };
    return ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &info) == 0
        && (info.f_flag & ST_RDONLY) != 0;
}

// Reading a database in WAL mode the ordinary way creates its WAL and shared-memory files beside
// it. Without a WAL file no connection has it open and every committed row is in the file itself,
// so SQLite may read it as immutable; on read-only media an empty WAL file is as good as none.
// A WAL file that may hold changes is read through it: immutable would read around them.
bool readAsImmutable(const QString &path, const QByteArray &header)
{
    const bool walMode = header.size() >= 20 && header.at(18) == 2 && header.at(19) == 2;
    const QFileInfo wal(path + QStringLiteral("-wal"));
    return walMode && (!wal.exists() || (wal.size() == 0 && onReadOnlyFileSystem(path)));
}

void checkFile(const QString &path, QByteArray *header)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(QStringLiteral("Banco de dados não encontrado: \"%1\".").arg(path));
    if (!info.isFile())
        throw Error(QStringLiteral("\"%1\" não é um arquivo de banco de dados.").arg(path));
    if (info.size() == 0)
        throw Error(QStringLiteral("\"%1\" está vazio: não é um banco de dados deste sistema.").arg(path));
    *header = readHeader(path);
    if (!header->startsWith(QByteArrayLiteral("SQLite format 3\0")))
        throw Error(QStringLiteral("\"%1\" não é um banco de dados deste sistema (não é um arquivo SQLite).")
                        .arg(path));
}

void removeConnection(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace

QSqlDatabase EmbeddedDatabaseFile::open(const QString &connectionName, const QString &path, Access access)
{
    QByteArray header;
    checkFile(path, &header);
    // No output of this process may replace it.
    OpenDatabases::add(path);
    QString name = path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        if (access == Access::ReadOnly && readAsImmutable(path, header)) {
            QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
            uri.setQuery(QStringLiteral("mode=ro&immutable=1"));
            name = uri.toString(QUrl::FullyEncoded);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        } else if (access == Access::ReadOnly) {
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        }
        db.setDatabaseName(name);
        if (!db.open()) {
            const QSqlError failure = db.lastError();
            // The driver keeps only the primary code; a connection that only reads failed a read.
            int code = failure.nativeErrorCode().toInt();
            if (access == Access::ReadOnly && code == SQLITE_IOERR)
                code = SQLITE_IOERR_READ;
            const QString cause = SqliteErrorText::describe(code, 0, failure.databaseText());
            db = QSqlDatabase();
            removeConnection(connectionName);
            if (!cause.isEmpty())
                throw Error(
                    QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2").arg(path, cause));
            throw Error(QStringLiteral("Não foi possível abrir o banco de dados \"%1\" (%2: %3).")
                            .arg(path, failure.driverText(), failure.databaseText()));
        }
    }
    try {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        EmbeddedDatabase::install(db);
        return db;
    } catch (const DatabaseError &error) {
        removeConnection(connectionName);
        throw Error(
            QStringLiteral("Não foi possível usar o banco de dados \"%1\": %2").arg(path, error.userText()));
    } catch (const Error &error) {
        removeConnection(connectionName);
        throw Error(QString(error.message()).replace(name, path));
    } catch (...) {
        removeConnection(connectionName);
        throw;
    }
}

} // namespace mc
