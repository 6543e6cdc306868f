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
    QString server; // database file, ODBC data source name or service name
    QString user;
    QString password;
    QString rolePassword;

    static QString defaultPath();
    static ConnectionSettings load();
};

} // namespace mc
