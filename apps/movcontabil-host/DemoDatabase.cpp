/*
 * Opens the host's database under a connection name chosen by the caller and then prepares the
 * session on it. openEmbedded() and openServer() create and seed what is missing and report
 * through created whether this call supplied the demo data; openOdbc() only connects. Both seeding
 * paths share buildSqlite(), which writes an embedded file on a short-lived connection: one path
 * moves that file into place, the other copies its contents to the server. writeSession() comes
 * last, since it needs a connection that is already open.
 */
#include "DemoDatabase.h"

#include "DatabaseError.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedDatabaseFile.h"
#include "Error.h"
#include "OutputTemporary.h"
#include "ServerCopy.h"
#include "ServerDatabase.h"
#include "SqlDialect.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

namespace mc::DemoDatabase {

namespace {

// A new file: the schema, then the demo data, all on a read-write connection of its own.
void buildSqlite(const QString &connectionName, const QString &path)
{
    // The connection stays registered both on return and on a throw, so the caller has to end it
    // with closeConnection() in either case.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    if (!db.open())
        throw mc::Error(QStringLiteral("Não foi possível criar o banco de dados \"%1\": %2")
                            .arg(path, db.lastError().text()));
    mc::EmbeddedDatabase::create(db);
    mc::EmbeddedDatabase::seedDemoData(db);
}

// The inner block destroys the handle before removeDatabase(), which must find none in use.
// Passing false looks the connection up without opening it, so this also works after a failed
// open.
void closeConnection(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace

QString defaultPath()
{
    // The generic location has no application name in it, so the path does not depend on what the
    // program is called. The folder may not exist yet; openEmbedded() creates it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/movcontabil/demo.db");
}

void openEmbedded(const QString &connectionName, const QString &path, bool *created)
{
    *created = false;
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            throw mc::Error(
                QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(info.absolutePath()));
        // Built in the destination's own folder, so that the final rename stays within one file
        // system.
        OutputTemporary building;
        int error = building.create(info.absolutePath());
        if (error != 0)
            throw mc::Error(QStringLiteral("Não foi possível criar o banco de dados \"%1\": %2")
                                .arg(path, systemErrorText(error)));
        // A second name, because connectionName itself must stay free for the read-only connection
        // opened at the end.
        const QString buildConnection = connectionName + QStringLiteral("-criando");
        try {
            buildSqlite(buildConnection, building.path());
        } catch (...) {
            closeConnection(buildConnection);
            throw;
        }
        // Closed before the file gets its final name, so no writing connection is left on it when
        // others can see it.
        closeConnection(buildConnection);
        // The claim is tried only when this step returned 0; an error from either ends in the same
        // check. When another host won the race, created stays false although the file did not
        // exist a moment ago.
        error = building.takeModeOf(path);
        if (error == 0)
            error = building.claim(path);
        // EEXIST: another host starting at the same moment created it first, and that one is used.
        if (error != 0 && error != EEXIST)
            throw mc::Error(QStringLiteral("Não foi possível criar o banco de dados \"%1\": %2")
                                .arg(path, systemErrorText(error)));
        *created = error == 0;
    }
    // The report only reads; the host's session rows go to the connection's TEMP tables.
    mc::EmbeddedDatabaseFile::open(connectionName, path, mc::EmbeddedDatabaseFile::Access::ReadOnly);
}

void openOdbc(const QString &connectionName, const QString &dataSourceName)
{
    // Nothing is installed or seeded through this path: the data source is used as it is.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    db.setDatabaseName(dataSourceName);
    if (!db.open())
        throw mc::Error(QStringLiteral("Não foi possível conectar à fonte de dados \"%1\": %2")
                            .arg(dataSourceName, db.lastError().text()));
}

void openServer(const QString &connectionName, const mc::ConnectionTarget &target, bool *created)
{
    *created = false;
    QSqlDatabase db = target.openServer(connectionName);
    try {
        // Runs at each opening, while the demo data is written only when isSeeded() says there is
        // none.
        mc::ServerDatabase::install(db);
        if (!mc::ServerDatabase::isSeeded(db)) {
            // The demo data is written by the embedded database's seeder, then copied over.
            QTemporaryDir folder;
            if (!folder.isValid())
                throw mc::Error(QStringLiteral("Não foi possível criar uma pasta temporária."));
            const QString file = folder.filePath(QStringLiteral("demo.db"));
            const QString seedConnection = connectionName + QStringLiteral("-semente");
            try {
                buildSqlite(seedConnection, file);
            } catch (...) {
                closeConnection(seedConnection);
                throw;
            }
            // The file's writing connection is ended before the copy reads the file; the folder,
            // declared in this block, lasts until the copy is done.
            closeConnection(seedConnection);
            mc::ServerCopy::copyEmbedded(file, db);
            *created = true;
        }
    } catch (...) {
        // db was declared outside the try block and is still alive here. Assigning an empty handle
        // releases the connection, so that closeConnection() can remove it.
        db = QSqlDatabase();
        closeConnection(connectionName);
        throw;
    }
}

void writeSession(const QString &connectionName, int language, int company)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const mc::SqlDialect dialect = mc::dialectOf(db);
    const bool embedded = dialect == mc::SqlDialect::Sqlite;
    QSqlQuery query(db);
    // The same three columns in each dialect; only the spelling and the schema prefix differ, so
    // the binding below serves them all.
    query.prepare(embedded
            ? QStringLiteral("insert into KORVA_SESSION (NAME, C_VALUE, N_VALUE) values (?, ?, ?)")
            : dialect == mc::SqlDialect::Postgresql
            ? QStringLiteral("insert into korva_session (name, c_value, n_value) values (?, ?, ?)")
            : QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values (?, ?, ?)"));
    const struct {
        const char *name;
        QString value;
    } rows[] = { { "*BDE*LANGUAGE", QString::number(language) },
        { "*BDE*DEFAULT COMPANY", QString::number(company) } };
    // Numbers the rows from 1. Language 2 and company 5 give ("*BDE*LANGUAGE", "2", 1) and
    // ("*BDE*DEFAULT COMPANY", "5", 2).
    int order = 1;
    for (const auto &row : rows) {
        // After exec() the positional binding starts again at the first placeholder, so one
        // prepared statement serves both rows.
        query.addBindValue(QString::fromLatin1(row.name));
        query.addBindValue(row.value);
        query.addBindValue(order++);
        if (!query.exec())
            throw mc::DatabaseError(query.lastError().text(), query.lastQuery());
    }
    // The company is set as a side effect of the call, so no result is read, even where the call
    // is written as a select.
    QSqlQuery setCompany(db);
    setCompany.prepare(embedded ? QStringLiteral("select SET_EMPRESA(?)")
            : dialect == mc::SqlDialect::Postgresql
            ? QStringLiteral("select pkg_korva.set_empresa(?)")
            : QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(?); END;"));
    setCompany.addBindValue(company);
    if (!setCompany.exec())
        throw mc::DatabaseError(setCompany.lastError().text(), setCompany.lastQuery());
}

} // namespace mc::DemoDatabase
