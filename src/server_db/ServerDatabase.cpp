/*
 * Installs the accounting schema on a PostgreSQL server, prepares connections to use it and tells
 * whether it holds companies. install() runs the script embedded in the program's resources inside
 * a transaction and then starts a session on the same connection. Every other connection needs its
 * own startSession() call, because the search path it sets belongs to the session.
 */
#include "ServerDatabase.h"

#include "DatabaseError.h"
#include "ServerErrorText.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace mc {

namespace {

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DatabaseError(ServerErrorText::describe(query.lastError(), db), sql.left(200));
}

QString schemaScript()
{
    QFile file(QStringLiteral(":/server_db/Schema.postgresql.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(
            QStringLiteral("O roteiro do esquema do servidor não foi encontrado."), QString());
    return QString::fromUtf8(file.readAll());
}

} // namespace

void ServerDatabase::install(QSqlDatabase &db)
{
    if (!db.transaction())
        throw DatabaseError(ServerErrorText::describe(db.lastError(), db), QString());
    try {
        run(db, schemaScript());
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw DatabaseError(ServerErrorText::describe(db.lastError(), db), QString());
    // Comes after the commit, so the session's setup is not part of the schema's transaction.
    startSession(db);
}

void ServerDatabase::startSession(QSqlDatabase &db)
{
    // to_regprocedure gives null for a function that does not exist instead of raising an error,
    // so a database without the schema gets the explanatory message below.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT to_regprocedure('korva.iniciar_sessao()') IS NOT NULL"))
        || !probe.next())
        throw DatabaseError(ServerErrorText::describe(probe.lastError()), QString());
    if (!probe.value(0).toBool())
        throw DatabaseError(QStringLiteral("O banco de dados \"%1\" não tem o esquema do sistema. Crie-o com "
                                           "movcontabil-gerar, movcontabil-importar ou movcontabil-host.")
                                .arg(db.databaseName()),
            QString());
    run(db, QStringLiteral("SET search_path = korva_fis, korva, public"));
    run(db, QStringLiteral("SELECT korva.iniciar_sessao()"));
}

bool ServerDatabase::isSeeded(QSqlDatabase &db)
{
    // EXISTS returns one row even for an empty table. Only companies are looked at; rows in other
    // tables do not count.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM korva_fis.empresa)")) || !query.next())
        throw DatabaseError(ServerErrorText::describe(query.lastError()), QString());
    return query.value(0).toBool();
}

} // namespace mc
