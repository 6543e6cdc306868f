#include "LedgerImport.h"

#include "DatabaseError.h"
#include "EmbeddedSchema.h"
#include "LedgerImporter.h"
#include "LineReader.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace mc {

namespace {

constexpr int busyTimeoutMs = 5000;

void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
}

void syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw Error(QStringLiteral("Não foi possível gravar %1 no disco: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// The tables an import writes; a file without them is not this system's database.
void requireSchema(sqlite3 *db, const QString &path)
{
    SqliteStatement count(db,
        "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('EMPRESA', "
        "'EMPRESAS_PERMITIDAS', 'CONTA_CONTABIL', 'LANCAMENTO_CONTABIL', "
        "'ITEM_LANCAMENTO_CONTABIL', 'SALDO_CONTA')");
    if (!count.step() || count.intAt(0) != 6)
        throw Error(QStringLiteral(
            "\"%1\" não é um banco de dados deste sistema (faltam as tabelas da contabilidade).")
                        .arg(path));
}

ImportSummary importIntoExisting(LineReader &reader, const QString &path, const ImportProgress &progress)
{
    SqliteConnection connection(path, SqliteConnection::Threads::One);
    sqlite3 *db = connection.handle();
    sqlite3_busy_timeout(db, busyTimeoutMs);
    requireSchema(db, path);
    // This connection's own cache: the indexes take the new rows in no particular order.
    SqliteStatement::execute(db, "PRAGMA cache_size = -131072; PRAGMA temp_store = MEMORY;");
    SqliteStatement::execute(db, "BEGIN IMMEDIATE");
    try {
        EmbeddedSchema::addMissingColumns(db);
        ImportSummary summary = LedgerImporter(db, progress).run(reader);
        SqliteStatement::execute(db, "COMMIT");
        connection.close();
        return summary;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Loading a new file runs without journal and syncs, like the data set generator: the file is
// not in place until it is complete and on disk.
ImportSummary importIntoNew(LineReader &reader, const QString &path, const ImportProgress &progress)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw Error(QStringLiteral("A pasta do banco de dados não existe: %1").arg(target.absolutePath()));
    const QString temporary = target.absoluteFilePath() + QStringLiteral(".importando");
    removeDatabaseFiles(temporary);
    ImportSummary summary;
    try {
        SqliteConnection connection(temporary, SqliteConnection::Threads::One);
        sqlite3 *db = connection.handle();
        SqliteStatement::execute(db,
            "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
            "PRAGMA cache_size = -131072; PRAGMA temp_store = MEMORY;");
        SqliteStatement::execute(db, "BEGIN");
        EmbeddedSchema::createTables(db);
        summary = LedgerImporter(db, progress).run(reader);
        SqliteStatement::execute(db, "COMMIT");
        EmbeddedSchema::createIndexes(db);
        SqliteStatement::execute(db, "PRAGMA journal_mode = WAL");
        connection.close();
        syncToDisk(temporary);
    } catch (...) {
        removeDatabaseFiles(temporary);
        throw;
    }
    if (std::rename(QFile::encodeName(temporary).constData(),
            QFile::encodeName(target.absoluteFilePath()).constData())
        != 0) {
        const int error = errno;
        removeDatabaseFiles(temporary);
        throw Error(QStringLiteral("Não foi possível gravar %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    return summary;
}

} // namespace

ImportSummary LedgerImport::run(
    const QString &ecdFile, const QString &databaseFile, const ImportProgress &progress)
{
    LineReader reader(ecdFile);
    if (QFileInfo::exists(databaseFile))
        return importIntoExisting(reader, databaseFile, progress);
    return importIntoNew(reader, databaseFile, progress);
}

} // namespace mc
