/*
 * Turns the user's text into one of three kinds of target and opens a Qt connection for the two
 * server kinds. parse() decides the kind by prefix and fills only the fields of that kind;
 * openServer() and displayText() later choose by m_kind which fields to read. Input is checked in
 * parse(), before connection options are put together from it.
 */
#include "ConnectionTarget.h"

#include "DatabaseError.h"
#include "DriverChatter.h"
#include "Error.h"
#include "ServerErrorText.h"

#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

namespace mc {

namespace {

// How long to wait for a server that does not answer, in seconds.
constexpr int kConnectTimeoutSeconds = 10;

// libpq options a URI may carry: a password or a service file would bring a secret or another
// server in through the back door.
bool allowedOption(const QString &key)
{
    // The list names what is accepted, so a key that is not here, or is spelled in another case,
    // is refused by parse().
    static const QStringList allowed = { QStringLiteral("sslmode"), QStringLiteral("connect_timeout"),
        QStringLiteral("application_name"), QStringLiteral("target_session_attrs"),
        QStringLiteral("sslrootcert"), QStringLiteral("sslcert"), QStringLiteral("sslkey") };
    return allowed.contains(key);
}

} // namespace

ConnectionTarget ConnectionTarget::parse(const QString &text)
{
    ConnectionTarget target;
    if (text.trimmed().isEmpty())
        throw Error(QStringLiteral(
            "Informe o banco de dados: um arquivo, postgresql://usuario@servidor:porta/banco ou odbc:NOME."));
    if (text.startsWith(QLatin1String("odbc:"), Qt::CaseInsensitive)) {
        target.m_kind = Kind::Odbc;
        target.m_dataSource = text.mid(5).trimmed();
        // In an ODBC connection string ";" separates entries and "=" assigns values, so a name
        // holding either could add settings of its own instead of naming a data source.
        if (target.m_dataSource.isEmpty() || target.m_dataSource.contains(QLatin1Char(';'))
            || target.m_dataSource.contains(QLatin1Char('=')))
            throw Error(QStringLiteral(
                "Informe o nome de uma fonte de dados ODBC depois de \"odbc:\" (sem \";\" nem \"=\")."));
        return target;
    }
    if (!text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        && !text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        // Text without a known prefix is a file path, kept exactly as typed, blanks included;
        // m_kind stays at its default, File. Whether the file exists is not checked here.
        target.m_filePath = text;
        return target;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw Error(QStringLiteral(
            "Endereço de servidor PostgreSQL inválido. Use postgresql://usuario@servidor:porta/banco."));
    const QUrlQuery query(url);
    // The password is refused before the option loop, so the user reads where to put it instead of
    // the general message about an option that is not allowed.
    if (!url.password().isEmpty() || query.hasQueryItem(QStringLiteral("password")))
        throw Error(
            QStringLiteral("O endereço do servidor não pode conter a senha: use a variável PGPASSWORD ou o "
                           "arquivo ~/.pgpass."));
    target.m_kind = Kind::Postgresql;
    target.m_host = url.host();
    // -1 means the address gave no port; openServer() then sets none and displayText() leaves it
    // out.
    target.m_port = url.port(-1);
    target.m_user = url.userName();
    // The path begins with a slash: "/sales" becomes "sales", while "/sales/x" becomes "sales/x"
    // and is refused below.
    target.m_databaseName = url.path().mid(1);
    if (target.m_databaseName.contains(QLatin1Char('/')))
        throw Error(
            QStringLiteral("Endereço de servidor PostgreSQL inválido: \"%1\" não é o nome de um banco.")
                .arg(target.m_databaseName));
    // Keys and values are checked after percent-decoding, so %3B in a value is seen as ";" and
    // refused.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!allowedOption(key))
            throw Error(QStringLiteral("Opção \"%1\" não permitida no endereço do servidor.").arg(key));
        // openServer() joins the options with ";", so a value holding one would split into a
        // further option. Quotes and blanks have a meaning of their own in libpq's connection
        // string.
        if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('\''))
            || value.contains(QLatin1Char(' ')))
            throw Error(
                QStringLiteral("Valor inválido para a opção \"%1\" no endereço do servidor.").arg(key));
        target.m_options << key + QLatin1Char('=') + value;
    }
    return target;
}

QString ConnectionTarget::displayText() const
{
    // Each kind shows only its own fields. The query options of a server address are left out: the
    // text names the target and is not a full copy of the address.
    switch (m_kind) {
    case Kind::File:
        return m_filePath;
    case Kind::Odbc:
        return QStringLiteral("odbc:") + m_dataSource;
    case Kind::Postgresql:
        break;
    }
    QString text = QStringLiteral("postgresql://");
    if (!m_user.isEmpty())
        text += m_user + QLatin1Char('@');
    text += m_host;
    if (m_port >= 0)
        text += QLatin1Char(':') + QString::number(m_port);
    return text + QLatin1Char('/') + m_databaseName;
}

QSqlDatabase ConnectionTarget::openServer(const QString &connectionName) const
{
    if (!isServer())
        throw Error(QStringLiteral("\"%1\" não é um servidor de banco de dados.").arg(displayText()));
    QSqlError failure;
    {
        // The handle lives in this inner block so that it is gone before removeDatabase() below;
        // Qt warns about a connection still in use when a handle to it remains.
        QSqlDatabase db;
        if (m_kind == Kind::Postgresql) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
            db.setHostName(m_host);
            if (m_port >= 0)
                db.setPort(m_port);
            db.setUserName(m_user);
            db.setDatabaseName(m_databaseName);
            QStringList options = m_options;
            // The default of 10 seconds is added only when the address gave no connect_timeout, so
            // the user's own value stands. The list is a copy, because this method is const and
            // may be called again.
            if (!std::any_of(options.cbegin(), options.cend(),
                    [](const QString &o) { return o.startsWith(QLatin1String("connect_timeout=")); }))
                options << QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds);
            db.setConnectOptions(options.join(QLatin1Char(';')));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
            db.setDatabaseName(m_dataSource);
            // ODBC targets carry no options of their own, so the login timeout is the only one
            // set.
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kConnectTimeoutSeconds));
        }
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(connectionName);
            throw DatabaseError(QStringLiteral("O driver de banco de dados para \"%1\" não está instalado.")
                                    .arg(displayText()),
                QString());
        }
        if (db.open()) {
            DriverChatter::quietNotices(db);
            return db;
        }
        // The error is copied out of the block because the handle that holds it is destroyed
        // before the message is built.
        failure = db.lastError();
    }
    QSqlDatabase::removeDatabase(connectionName);
    throw DatabaseError(QStringLiteral("Não foi possível conectar a \"%1\". %2")
                            .arg(displayText(), ServerErrorText::describe(failure)),
        QString());
}

} // namespace mc
