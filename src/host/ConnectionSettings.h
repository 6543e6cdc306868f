#pragma once

#include <QString>

namespace mc {

// Deployment settings of a connection the library opens itself, when no host handed it one.
// They come from an INI file outside the tree, named by MOVCONTABIL_CONEXAO (default:
// conexao.ini in the user's configuration folder "movcontabil"), section [Conexao], keys
// driver, servidor, usuario, senha and senha_papel; environment variables MOVCONTABIL_DRIVER,
// MOVCONTABIL_SERVIDOR, MOVCONTABIL_USUARIO, MOVCONTABIL_SENHA and MOVCONTABIL_SENHA_PAPEL
// override the file. Passwords are kept in memory only and never shown or logged.
struct ConnectionSettings {
    QString driver = QStringLiteral("QSQLITE"); // QSQLITE (embedded), QODBC or QOCI
    // database file, ODBC data source name or service name; or a connection target that names the
    // server itself, whatever the driver: postgresql://user@host:port/dbname or odbc:NAME (see
    // ConnectionTarget)
    QString server;
    QString user;
    QString password;
    QString rolePassword;

    static QString defaultPath();
    static ConnectionSettings load();
};

} // namespace mc
