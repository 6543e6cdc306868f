/*
 * Runs a PostgreSQL server through shell scripts and learns its address and client settings from
 * the environment file that the start script names. Those settings can be handed to child
 * processes or put into this process, whose earlier values are saved first and restored on
 * destruction. The server can also be stopped on demand, or from a thread once a session is
 * blocked on a lock.
 */
#include "PrivateCluster.h"

#include "ConnectionTarget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <stdexcept>

namespace mc::test {

namespace {

QString script(const char *name)
{
    return qEnvironmentVariable("MC_SOURCE_DIR") + QStringLiteral("/scripts/") + QLatin1String(name);
}

} // namespace

PrivateCluster::PrivateCluster()
{
    QProcess start;
    start.start(script("pg-start.sh"), {});
    if (!start.waitForFinished(120000) || start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0)
        throw std::runtime_error(("pg-start.sh: " + start.readAllStandardError()).toStdString());
    // The script's standard output is the path of the environment file, not its contents.
    m_envFile = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed();
    QFile env(m_envFile);
    if (!env.open(QIODevice::ReadOnly))
        throw std::runtime_error("pg-start.sh printed no environment file");
    // Lines of the form: export NAME='value'
    for (const QByteArray &line : env.readAll().split('\n')) {
        // The first equals sign ends the name, so later ones stay in the value. In export
        // MC_PG_ROOT='/tmp/a' it is at index 17, and the 10 characters from index 7, just past
        // "export ", are the name.
        const qsizetype equals = line.indexOf('=');
        if (!line.startsWith("export ") || equals < 0)
            continue;
        const QString name = QString::fromLocal8Bit(line.mid(7, equals - 7));
        QByteArray value = line.mid(equals + 1);
        if (value.startsWith('\'') && value.endsWith('\''))
            value = value.mid(1, value.size() - 2);
        m_variables.insert(name, QString::fromLocal8Bit(value));
    }
    m_root = m_variables.value(QStringLiteral("MC_PG_ROOT"));
    m_uri = m_variables.value(QStringLiteral("MC_TEST_PG_URI"));
    m_odbcTarget = m_variables.value(QStringLiteral("MC_TEST_ODBC_DSN"));
    // The ODBC target is not required here, so odbcTarget() may be empty.
    if (m_root.isEmpty() || m_uri.isEmpty())
        throw std::runtime_error("pg-start.sh's environment file lacks the cluster's folder or address");
}

PrivateCluster::~PrivateCluster()
{
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
    QProcess::execute(script("pg-stop.sh"), { m_envFile });
}

QProcessEnvironment PrivateCluster::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // libpq prefers PGPASSWORD to a password file, so an inherited one would override the
    // cluster's.
    environment.remove(QStringLiteral("PGPASSWORD"));
    for (const char *name : { "PGPASSFILE", "ODBCINI", "ODBCSYSINI" })
        environment.insert(QLatin1String(name), m_variables.value(QLatin1String(name)));
    return environment;
}

void PrivateCluster::useInThisProcess()
{
    for (const char *name : { "PGPASSWORD", "PGPASSFILE", "ODBCINI", "ODBCSYSINI" }) {
        // Only the first call saves. A second one would otherwise record the cluster's own values
        // as the earlier ones.
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }
    qunsetenv("PGPASSWORD");
    for (const char *name : { "PGPASSFILE", "ODBCINI", "ODBCSYSINI" })
        qputenv(name, m_variables.value(QLatin1String(name)).toLocal8Bit());
}

void PrivateCluster::stop(const QString &mode) const
{
    // As the server's own user when run as root, as pg-start.sh started it.
    const QString command
        = QStringLiteral("bindir=\"$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)\"; "
                         "if [ \"$(id -u)\" -eq 0 ]; then as=(runuser -u postgres --); else as=(); fi; "
                         "\"${as[@]}\" \"$bindir/pg_ctl\" -D \"$1/data\" -m \"$2\" -w -t 60 stop");
    // The word after the command string becomes $0, so the script sees m_root as $1 and the mode
    // as $2. Bash is needed for the arrays.
    QProcess stop;
    stop.start(
        QStringLiteral("bash"), { QStringLiteral("-c"), command, QStringLiteral("bash"), m_root, mode });
    // The wait is longer than pg_ctl's own 60 seconds, so that pg_ctl can give up first and its
    // message reach the exception.
    if (!stop.waitForFinished(90000) || stop.exitCode() != 0)
        throw std::runtime_error(("pg_ctl stop: " + stop.readAllStandardError()).toStdString());
}

std::thread PrivateCluster::stopWhenASessionWaits(const QString &mode, bool *stopped) const
{
    *stopped = false;
    // The thread uses this object and the flag through pointers: join it before reading the flag
    // and before either goes away.
    return std::thread([this, mode, stopped] {
        const QString name = QStringLiteral("mc_observador_") + QUuid::createUuid().toString(QUuid::Id128);
        bool waiting = false;
        try {
            // A Qt SQL connection belongs to the thread that made it, so the thread opens its own.
            QSqlDatabase db = ConnectionTarget::parse(m_uri).openServer(name);
            QSqlQuery query(db);
            QElapsedTimer timer;
            timer.start();
            while (!waiting && timer.elapsed() < 60000) {
                // A failed query counts as nobody waiting yet, and polling goes on until the
                // minute is over.
                waiting = query.exec(
                              QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE wait_event_type = 'Lock'"))
                    && query.next();
                if (!waiting)
                    QThread::msleep(50);
            }
            query.finish();
            db.close();
        } catch (const std::exception &) {
            waiting = false;
        }
        // The query and the handle died with the try block, also after an exception, so the name
        // can be removed now. The observer's session is thus closed before the server is stopped.
        QSqlDatabase::removeDatabase(name);
        if (!waiting)
            return;
        // An exception that left the thread's function would end the whole program, so a failed
        // stop is reported through the flag.
        try {
            stop(mode);
            *stopped = true;
        } catch (const std::exception &) {
            *stopped = false;
        }
    });
}

} // namespace mc::test
