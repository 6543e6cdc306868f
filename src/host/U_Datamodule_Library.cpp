/*
 * Owns the library's database component and translation objects, and supplies the means to open a
 * connection of its own. The constructor registers two callbacks with Database1: openOwnConnection
 * turns the parameter list into an open Qt connection and returns its name, and
 * Database1AfterConnect prepares the session. Both take values from the parameter list, and they
 * load the connection settings afresh where they need them instead of keeping the constructor's
 * copy.
 */
#include "U_Datamodule_Library.h"

#include "ConnectionSettings.h"
#include "ConnectionTarget.h"
#include "DatabaseError.h"
#include "DatabaseRoutines.h"
#include "EmbeddedDatabaseFile.h"
#include "Error.h"
#include "FormatSettings.h"
#include "Query.h"
#include "ServerDatabase.h"
#include "Statements.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>

// Set by startUp and cleared by libExit, not by the constructor or destructor; requireStarted
// takes null to mean that the library is closed.
TDataModule_Library *DataModule_Library = nullptr;

namespace {

// An empty folder means no override, and programFolder then falls back on the executable's folder.
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

const char *const kOwnConnection = "movcontabil-own";

} // namespace

TDataModule_Library::TDataModule_Library(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new mc::Database(QStringLiteral("Data_Base"), this);
    Database1->setObjectName(QStringLiteral("Database1"));
    siLangDispatcher_Main = new mc::TranslationDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));

    // The parameter list a connection of our own is opened with; the host's session rows replace
    // it when the host hands over its connection.
    const mc::ConnectionSettings settings = mc::ConnectionSettings::load();
    // Entries have the form NAME=value. openOwnConnection reads SERVER NAME back from this list
    // and Database1AfterConnect reads DEFAULT COMPANY, so those two names must stay as they are
    // spelled there.
    Database1->setParams(
        { QStringLiteral("SERVER NAME=") + settings.server, QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("OPEN MODE=READ/WRITE"), QStringLiteral("SCHEMA CACHE SIZE=8"),
            QStringLiteral("LANGDRIVER=BLLT1PT0"), QStringLiteral("SQLQRYMODE=SERVER"),
            QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"), QStringLiteral("SCHEMA CACHE TIME=-1"),
            QStringLiteral("MAX ROWS=-1"), QStringLiteral("BATCH COUNT=200"),
            QStringLiteral("ENABLE SCHEMA CACHE=FALSE"), QStringLiteral("SCHEMA CACHE DIR="),
            QStringLiteral("ENABLE BCD=FALSE"), QStringLiteral("ENABLE INTEGERS=FALSE"),
            QStringLiteral("LIST SYNONYMS=NONE"), QStringLiteral("ROWSET SIZE=20"),
            QStringLiteral("BLOBS TO CACHE=6144"), QStringLiteral("BLOB SIZE=8192"),
            QStringLiteral("USER NAME=") + settings.user, QStringLiteral("DEFAULT COMPANY=1") });
    // Both callbacks capture this, so Database1 must not outlive the module.
    Database1->setConnectionOpener([this](const QStringList &params) { return openOwnConnection(params); });
    Database1->setAfterConnect([this](mc::Database &database) { Database1AfterConnect(database); });
}

// Deleted by hand rather than left to QObject, which destroys children only after this class's own
// members are gone, while the callbacks still point here.
TDataModule_Library::~TDataModule_Library()
{
    // The component's destructor closes only a connection of its own, never the host's.
    delete Database1;
    Database1 = nullptr;
}

void TDataModule_Library::setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

QString TDataModule_Library::programFolder()
{
    return programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                             : programFolderOverride();
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path = programFolder() + QStringLiteral("/traducaodevexpress.ini");
    // The translation file is optional: without it the localizer is left untouched.
    if (!QFileInfo::exists(path))
        return;
    cxLocalizer.loadFile(path);
    cxLocalizer.selectLanguage(1);
    cxLocalizer.activate();
}

// The server comes from params, but driver, user and password come from the settings. The result
// is the name under which Qt holds the connection, not the connection itself.
QString TDataModule_Library::openOwnConnection(const QStringList &params)
{
    const mc::ConnectionSettings settings = mc::ConnectionSettings::load();
    const QString name = QString::fromLatin1(kOwnConnection);
    QString server;
    for (const QString &line : params) {
        if (line.section(QLatin1Char('='), 0, 0).compare(QLatin1String("SERVER NAME"), Qt::CaseInsensitive)
            == 0)
            server = line.section(QLatin1Char('='), 1);
    }
    if (server.isEmpty())
        throw mc::Error(QStringLiteral("O banco de dados não foi configurado: informe o servidor em %1.")
                            .arg(mc::ConnectionSettings::defaultPath()));
    // A server named as a connection target needs no driver setting.
    if (const mc::ConnectionTarget target = mc::ConnectionTarget::parse(server); target.isServer()) {
        QSqlDatabase db = target.openServer(name);
        mc::ServerDatabase::startSession(db);
        return name;
    }
    // The embedded database is a file the report only reads: opened read-only, never created.
    if (settings.driver == QLatin1String("QSQLITE")) {
        mc::EmbeddedDatabaseFile::open(name, server, mc::EmbeddedDatabaseFile::Access::ReadOnly);
        return name;
    }
    {
        // Reached for a driver other than exactly QSQLITE; server is then whatever that driver
        // expects as its database name, such as an ODBC data source.
        QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, name);
        db.setDatabaseName(server);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        if (!db.open()) {
            // The text is read before the handle is reset, as it would be lost with it. The reset
            // must come before removeDatabase, which expects no handle to be in use; removing the
            // connection frees the name for another attempt.
            const QString message = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw mc::DatabaseError(message, QString());
        }
    }
    return name;
}

// On Oracle the role is enabled first, so the statements that follow run with its rights. Then
// come the session's NLS parameters and the company, on every dialect. An error thrown at one step
// leaves the later ones undone.
void TDataModule_Library::Database1AfterConnect(mc::Database &database)
{
    const mc::SqlDialect dialect = database.dialect();
    mc::Query query(nullptr, database.databaseName());
    if (dialect == mc::SqlDialect::Oracle) {
        // The role password is a deployment setting and is written into the statement (the server
        // takes no bind variable there), so it must look like one: letters and digits only.
        const QString password = mc::ConnectionSettings::load().rolePassword;
        // The plus sign also rejects an empty password, so on Oracle a missing setting ends in the
        // error below before any statement is sent.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
        if (!plain.match(password).hasMatch())
            throw mc::Error(
                QStringLiteral("A senha do papel do banco de dados não está configurada corretamente."));
        query.setSqlText(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + password);
        query.execSql();
    }
    query.setSql(mc::Statements::lines(QStringLiteral("host/SetNlsParameters"), dialect));
    query.execSql();
    bool ok = false;
    // A DEFAULT COMPANY that is missing or not a number leaves ok false, and company 1 is used.
    double company = mc::FormatSettings::instance().stringToFloat(
        database.paramValue(QStringLiteral("DEFAULT COMPANY")), &ok);
    if (!ok)
        company = 1;
    query.setSql(mc::Statements::lines(QStringLiteral("shared/database_routines/SetCompany"), dialect));
    query.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    query.execSql();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    mc::DatabaseRoutines::setCurrentCompany(codigo_empresa);
}
