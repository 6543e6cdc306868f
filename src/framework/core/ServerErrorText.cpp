/*
 * Turns a failed database call into a Portuguese sentence with the server's own first line in
 * parentheses. The overload that takes a connection looks first at whether it is still open, then
 * hands over to the one that takes the error, which goes by SQLSTATE and falls back to searching
 * the text for known phrases. At each stage a lost connection is tested before other causes, so it
 * wins when several would match. Text that matches nothing comes back as its first line alone.
 */
#include "ServerErrorText.h"

#include <algorithm>

namespace mc {

namespace {

struct KnownFailure {
    const char *marker; // found anywhere in the driver's text, without regard to case
    const char *sentence;
};

// The sentences stay empty: isConnectionLost reads only the markers, and describe gives all these
// failures one wording.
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

// Searched from top to bottom and the first marker found decides, so the order matters when a text
// holds two of them.
constexpr KnownFailure knownFailures[] = {
    { "password authentication failed", "O servidor recusou o usuário ou a senha" },
    { "no password supplied",
        "O servidor pediu uma senha: defina a variável PGPASSWORD ou o arquivo ~/.pgpass" },
    { "could not translate host name", "O servidor não foi encontrado" },
    { "Name or service not known", "O servidor não foi encontrado" },
    { "Temporary failure in name resolution", "O servidor não foi encontrado" },
    { "Connection refused", "O servidor recusou a conexão (está parado ou em outra porta?)" },
    // The system's part of libpq's texts follows LC_MESSAGES, which the programs set to Portuguese.
    { "Conexão recusada", "O servidor recusou a conexão (está parado ou em outra porta?)" },
    { "Nome ou serviço desconhecido", "O servidor não foi encontrado" },
    { "Falha temporária na resolução de nome", "O servidor não foi encontrado" },
    { "timeout expired", "O servidor não respondeu a tempo" },
    { "does not exist", "O banco de dados ou o usuário informado não existe no servidor" },
    { "Data source name not found", "A fonte de dados ODBC não foi encontrada na configuração do sistema" },
    { "the database system is starting up", "O servidor ainda está iniciando; tente novamente em instantes" },
};

// describe compares by prefix, so a two-character entry covers its whole class: "28P01" matches
// "28".
struct KnownState {
    const char *sqlState; // a full SQLSTATE, or a class of two characters
    const char *sentence;
};

// PostgreSQL's SQLSTATE codes of failures the user can act on; checked in order.
constexpr KnownState knownStates[] = {
    { "53100", "O disco do servidor de banco de dados está cheio" },
    { "53200", "Falta memória no servidor de banco de dados" },
    { "53300", "O servidor de banco de dados atingiu o limite de conexões; tente novamente em instantes" },
    { "57014", "O servidor cancelou a consulta (tempo esgotado ou pedido de cancelamento)" },
    { "40P01", "A operação foi desfeita por um conflito com outra sessão (impasse); tente novamente" },
    { "55P03", "Os dados estão bloqueados por outra sessão; tente novamente quando ela terminar" },
    { "42501", "O usuário não tem permissão para esta operação no servidor" },
    { "28", "O servidor recusou o usuário ou a senha" },
    { "3D000", "O banco de dados informado não existe no servidor" },
    { "42P01", "Tabela não encontrada no banco de dados do servidor" },
    { "58", "O servidor de banco de dados teve uma falha do sistema (disco ou arquivo)" },
    { "XX", "O servidor de banco de dados teve uma falha interna" },
};

// Connection exceptions and the server's shutdowns: the session is gone.
bool isLostState(const QString &sqlState)
{
    return sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01")
        || sqlState == QLatin1String("57P02");
}

// Keeps native codes of another form away from the SQLSTATE table: "40P01" passes, while a plain
// "19" is too short and is left to the text search.
bool isSqlState(const QString &code)
{
    return code.size() == 5
        && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit() || c.isUpper(); });
}

QString firstLine(const QString &text)
{
    // Trimming before the cut keeps leading blank lines from being taken as the first line;
    // trimming after it drops a carriage return left before the line break.
    return text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

bool ServerErrorText::isConnectionLost(const QString &serverText)
{
    for (const KnownFailure &failure : lostConnection) {
        if (serverText.contains(QString::fromUtf8(failure.marker), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString ServerErrorText::describe(const QString &serverText)
{
    const QString detail = firstLine(serverText);
    // The whole text is searched although only its first line is shown, so a marker on a later
    // line still counts.
    if (isConnectionLost(serverText))
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida (%1).").arg(detail);
    // Sentence and detail go into a single arg call, so a "%1" inside the server's text is not
    // taken for a placeholder.
    for (const KnownFailure &failure : knownFailures) {
        if (serverText.contains(QString::fromUtf8(failure.marker), Qt::CaseInsensitive))
            return QStringLiteral("%1 (%2).").arg(QString::fromUtf8(failure.sentence), detail);
    }
    return detail;
}

QString ServerErrorText::describe(const QSqlError &error)
{
    QString text = error.databaseText();
    // The database's text goes first because the detail is cut from the top. The driver's text is
    // added only when it is not already contained, and then still takes part in the marker search.
    if (!error.driverText().isEmpty() && !text.contains(error.driverText()))
        text = text.isEmpty() ? error.driverText() : text + QLatin1Char('\n') + error.driverText();
    const QString sqlState = error.nativeErrorCode();
    if (isSqlState(sqlState)) {
        const QString detail = firstLine(text);
        if (isLostState(sqlState))
            return QStringLiteral("A conexão com o servidor de banco de dados foi perdida (%1).").arg(detail);
        for (const KnownState &known : knownStates) {
            if (sqlState.startsWith(QLatin1String(known.sqlState)))
                return QStringLiteral("%1 (%2).").arg(QString::fromUtf8(known.sentence), detail);
        }
    }
    // Reached when the native code is no SQLSTATE or is one the table does not list.
    return describe(text);
}

QString ServerErrorText::describe(const QSqlError &error, const QSqlDatabase &connection)
{
    // An invalid connection is not open either, so only a valid one found closed counts as lost.
    if (connection.isValid() && !connection.isOpen()) {
        const QString detail
            = firstLine(error.databaseText().isEmpty() ? error.driverText() : error.databaseText());
        return detail.isEmpty()
            ? QStringLiteral("A conexão com o servidor de banco de dados foi perdida.")
            : QStringLiteral("A conexão com o servidor de banco de dados foi perdida (%1).").arg(detail);
    }
    return describe(error);
}

} // namespace mc
