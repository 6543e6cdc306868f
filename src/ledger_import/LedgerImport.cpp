#include "LedgerImport.h"

#include "DatabaseError.h"
#include "EmbeddedLedgerStore.h"
#include "EmbeddedSchema.h"
#include "LedgerFileError.h"
#include "LedgerImporter.h"
#include "LineReader.h"
#include "NewDatabaseFile.h"
#include "OpenDatabases.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <optional>

namespace mc {

namespace {

constexpr int busyTimeoutMs = 5000;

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

// The tables' CHECK constraints hold every writer to the column types; the import binds each value
// with its type and checks every amount, side and date itself, so on its own connection they only
// cost time (an eighth of a new database's import).
void skipTypeChecks(sqlite3 *db)
{
    SqliteStatement::execute(db, "PRAGMA ignore_check_constraints = ON");
}

// While it lives, a statement running when the user asks to stop is interrupted within some tens
// of microseconds, whichever phase it belongs to; the statement then fails, and the failure is
// the stop (cancelledOr).
class InterruptOnCancel {
public:
    InterruptOnCancel(sqlite3 *db, const ImportProgress &progress)
        : m_db(db)
        , m_progress(progress)
    {
        if (m_progress.cancelled)
            sqlite3_progress_handler(m_db, stepsPerLook, &InterruptOnCancel::look, this);
    }
    ~InterruptOnCancel() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    InterruptOnCancel(const InterruptOnCancel &) = delete;
    InterruptOnCancel &operator=(const InterruptOnCancel &) = delete;

private:
    static constexpr int stepsPerLook = 1000;
    static int look(void *self)
    {
        return static_cast<InterruptOnCancel *>(self)->m_progress.isCancelled() ? 1 : 0;
    }

    sqlite3 *m_db;
    const ImportProgress &m_progress;
};

// A failure of a statement the stop interrupted is the stop.
[[noreturn]] void rethrowCancelledOr(const ImportProgress &progress)
{
    try {
        throw;
    } catch (const DatabaseError &) {
        if (progress.isCancelled())
            throw ImportCancelled();
        throw;
    }
}

ImportSummary importIntoExisting(LineReader &reader, const QString &path, const ImportProgress &progress)
{
    SqliteConnection connection(path, SqliteConnection::Threads::One);
    sqlite3 *db = connection.handle();
    sqlite3_busy_timeout(db, busyTimeoutMs);
    requireSchema(db, path);
    // This connection's own cache: the indexes take the new rows in no particular order.
    SqliteStatement::execute(db, "PRAGMA cache_size = -131072; PRAGMA temp_store = MEMORY;");
    skipTypeChecks(db);
    // A database left in WAL mode makes every later reader create files beside it. While another
    // program holds it open the switch cannot be made; it then waits for the next import.
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    SqliteStatement::execute(db, "BEGIN IMMEDIATE");
    try {
        ImportSummary summary;
        {
            const InterruptOnCancel interrupt(db, progress);
            try {
                EmbeddedSchema::addMissingColumns(db);
                EmbeddedLedgerStore store(db, progress);
                summary = LedgerImporter(store, progress).run(reader);
            } catch (...) {
                rethrowCancelledOr(progress);
            }
        }
        // Past this point the import stands: a stop asked now comes too late.
        SqliteStatement::execute(db, "COMMIT");
        connection.close();
        return summary;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Loading a new file runs without journal and syncs, like the data set generator: the file is
// not in place until it is complete and on disk. Nothing when another writer created the database
// meanwhile: the book then goes into that one.
std::optional<ImportSummary> importIntoNew(
    LineReader &reader, const QString &path, const ImportProgress &progress)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw Error(QStringLiteral("A pasta do banco de dados não existe: %1").arg(target.absolutePath()));
    ImportSummary summary;
    const bool created = NewDatabaseFile::write(
        path, NewDatabaseFile::Placement::KeepExisting, SqliteConnection::Threads::One, [&](sqlite3 *db) {
            SqliteStatement::execute(db,
                "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                "PRAGMA cache_size = -131072; PRAGMA temp_store = MEMORY;");
            skipTypeChecks(db);
            const InterruptOnCancel interrupt(db, progress);
            try {
                SqliteStatement::execute(db, "BEGIN");
                EmbeddedSchema::createTables(db);
                EmbeddedLedgerStore store(db, progress);
                summary = LedgerImporter(store, progress).run(reader);
                SqliteStatement::execute(db, "COMMIT");
                EmbeddedSchema::createIndexes(db);
            } catch (...) {
                rethrowCancelledOr(progress);
            }
            SqliteStatement::execute(db, "PRAGMA journal_mode = DELETE");
        });
    if (!created)
        return std::nullopt;
    return summary;
}

} // namespace

ImportSummary LedgerImport::run(
    const QString &ecdFile, const QString &databaseFile, const ImportProgress &progress)
{
    switch (OpenDatabases::overlap(ecdFile, databaseFile)) {
    case OpenDatabases::Overlap::SameFile:
        throw LedgerFileError(0, {}, QStringLiteral("é o próprio banco de dados \"%1\".").arg(databaseFile));
    case OpenDatabases::Overlap::SideFile:
        throw LedgerFileError(0, {},
            QStringLiteral("é um arquivo auxiliar do banco de dados \"%1\", que a importação gravaria.")
                .arg(databaseFile));
    case OpenDatabases::Overlap::None:
        break;
    }
    if (!QFileInfo::exists(databaseFile)) {
        LineReader reader(ecdFile);
        if (std::optional<ImportSummary> summary = importIntoNew(reader, databaseFile, progress))
            return *summary;
    }
    // The book is read again from its start.
    LineReader reader(ecdFile);
    return importIntoExisting(reader, databaseFile, progress);
}

} // namespace mc
