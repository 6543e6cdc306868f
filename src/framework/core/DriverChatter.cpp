#include "DriverChatter.h"

#include <QLoggingCategory>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

namespace mc {

namespace {

Q_LOGGING_CATEGORY(driverLog, "mc.driver", QtWarningMsg)

QtMessageHandler previousHandler = nullptr;

bool fromADriver(const QString &message)
{
    static const char *const prefixes[] = { "QPSQLDriver", "QPSQLResult", "QODBCDriver", "QODBCResult",
        "QSQLiteDriver", "QSQLiteResult", "QSqlQuery::", "QSqlDatabase", "QSqlDatabasePrivate::" };
    for (const char *prefix : prefixes) {
        if (message.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && fromADriver(message)) {
        if (driverLog().isDebugEnabled())
            previousHandler(QtDebugMsg, context, message);
        return;
    }
    previousHandler(type, context, message);
}

extern "C" void noticeToLog(void *, const char *message)
{
    qCDebug(driverLog, "%s", message);
}

} // namespace

void DriverChatter::keepOffTerminal()
{
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(filter);
}

void DriverChatter::quietNotices(const QSqlDatabase &connection)
{
    if (!connection.isValid() || !connection.driver())
        return;
    const QVariant handle = connection.driver()->handle();
    // Qt names the type by libpq's struct tag.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return;
    if (PGconn *native = *static_cast<PGconn *const *>(handle.constData()))
        PQsetNoticeProcessor(native, noticeToLog, nullptr);
}

} // namespace mc
