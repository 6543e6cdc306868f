#include "ServerErrorText.h"

namespace mc {

namespace {

struct KnownFailure {
    const char *marker; // found anywhere in the driver's text, without regard to case
    const char *sentence;
};

constexpr KnownFailure lostConnection[] = {
    { "terminating connection due to administrator command", "" },
    { "server closed the connection unexpectedly", "" },
    { "no connection to the server", "" },
    { "connection to server was lost", "" },
    { "could not receive data from server", "" },
    { "could not send data to server", "" },
    { "connection dead", "" },
    { "the database system is shutting down", "" },
    { "Communication link failure", "" },
};

constexpr KnownFailure knownFailures[] = {
    { "password authentication failed", "O servidor recusou o usuário ou a senha" },
    { "no password supplied",
        "O servidor pediu uma senha: defina a variável PGPASSWORD ou o arquivo ~/.pgpass" },
    { "could not translate host name", "O servidor não foi encontrado" },
    { "Name or service not known", "O servidor não foi encontrado" },
    { "Temporary failure in name resolution", "O servidor não foi encontrado" },
    { "Connection refused", "O servidor recusou a conexão (está parado ou em outra porta?)" },
    { "timeout expired", "O servidor não respondeu a tempo" },
    { "does not exist", "O banco de dados ou o usuário informado não existe no servidor" },
    { "Data source name not found", "A fonte de dados ODBC não foi encontrada na configuração do sistema" },
    { "the database system is starting up", "O servidor ainda está iniciando; tente novamente em instantes" },
};

QString firstLine(const QString &text)
{
    return text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

bool ServerErrorText::isConnectionLost(const QString &serverText)
{
    for (const KnownFailure &failure : lostConnection) {
        if (serverText.contains(QLatin1String(failure.marker), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString ServerErrorText::describe(const QString &serverText)
{
    const QString detail = firstLine(serverText);
    if (isConnectionLost(serverText))
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida (%1).").arg(detail);
    for (const KnownFailure &failure : knownFailures) {
        if (serverText.contains(QLatin1String(failure.marker), Qt::CaseInsensitive))
            return QStringLiteral("%1 (%2).").arg(QString::fromUtf8(failure.sentence), detail);
    }
    return detail;
}

QString ServerErrorText::describe(const QSqlError &error)
{
    QString text = error.databaseText();
    if (!error.driverText().isEmpty() && !text.contains(error.driverText()))
        text = text.isEmpty() ? error.driverText() : text + QLatin1Char('\n') + error.driverText();
    return describe(text);
}

} // namespace mc
