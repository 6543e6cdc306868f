// The runner and the generator against a PostgreSQL server: the same data gives the same CSV as on
// the embedded database, natively and through ODBC; a refused login, an unknown server, a missing
// database, a session killed and the server stopped in the middle of the report end with a
// Portuguese message, status 1 and no output file.

#include "ConnectionTarget.h"
#include "PrivateCluster.h"
#include "StandardLedger.h"
#include "TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <thread>

namespace mc::test {

namespace {

// What one finished program left behind. The streams are decoded as UTF-8 because the tests look
// for accented Portuguese text in them.
struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

// Blocks until the program ends, for at most five minutes, and reads both streams only afterwards;
// QProcess buffers them meanwhile. A test that must act while the program runs cannot use it on
// the same thread.
ProgramRun runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    // Must come before start, since the child receives its environment when it is launched.
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << program.toStdString();
    // A crash or a signal gives -1, which matches none of the statuses 0, 1 and 2 that the tests
    // expect.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

// An unreadable or absent file gives an empty array, so comparing it with a non-empty expected
// report fails.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test a temporary folder and a database on the test server. The database is held by
// pointer so that it is created in SetUp, after the check that a server is available, and not in
// the constructor.
class RunnerOnServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here returns from SetUp, and GoogleTest then leaves the test body out, so no
        // body meets a null m_db. The failed assertion below has the same effect.
        if (const auto reason = TestDatabase::unavailable(Backend::Postgresql))
            GTEST_SKIP() << *reason;
        ASSERT_TRUE(m_dir.isValid());
        m_db = std::make_unique<TestDatabase>(Backend::Postgresql);
    }

    QString file(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // Arguments for a report of company 1 in the given layout. No month or year is passed; a test
    // that needs a fixed period appends them.
    static QStringList report(const QString &db, const QString &csv, const char *layout)
    {
        return { QStringLiteral("--db"), db, QStringLiteral("--empresa"), QStringLiteral("1"),
            QStringLiteral("--tipo"), QLatin1String(layout), QStringLiteral("--csv"), csv };
    }

    // Declared before m_db, so it is destroyed after it: the database object goes first, then the
    // folder with its files.
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
};

// The generator fills a file and a server database from the same sizes and seed, then the runner
// reads both. For each layout the file's CSV is the reference, and each route to the server must
// reproduce it byte for byte.
TEST_F(RunnerOnServer, GeneratedDataGivesTheSameCsvAsTheEmbeddedFile)
{
    // Shared by both generator runs. The fixed seed matters as much as the sizes: with different
    // seeds the two databases would hold different data and the comparison would mean nothing.
    const QStringList sizes = { QStringLiteral("--contas"), QStringLiteral("80"), QStringLiteral("--linhas"),
        QStringLiteral("4000"), QStringLiteral("--filiais"), QStringLiteral("2"), QStringLiteral("--meses"),
        QStringLiteral("14"), QStringLiteral("--semente"), QStringLiteral("7") };
    const ProgramRun embedded = runProgram(
        QStringLiteral(GENERATOR), QStringList { QStringLiteral("--saida"), file("dados.db") } + sizes);
    ASSERT_EQ(embedded.exitCode, 0) << embedded.err.toStdString();
    const ProgramRun server = runProgram(
        QStringLiteral(GENERATOR), QStringList { QStringLiteral("--saida"), m_db->target() } + sizes);
    ASSERT_EQ(server.exitCode, 0) << server.err.toStdString();

    // The ODBC route: a data source of a private ODBC configuration, made from the test server's
    // one, that names this test's database.
    const QString database = QUrl(m_db->target()).path().mid(1);
    // With ODBCINI unset the name is empty, the open fails and the test stops here with the
    // reason.
    QFile shared(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(shared.open(QIODevice::ReadOnly)) << "no ODBC configuration of the test server";
    QByteArray dataSource = shared.readAll();
    // The database name is the path of the target without its leading slash: a target ending in
    // "/abc" gives "abc", and the entry becomes "Database=abc".
    dataSource.replace(QByteArray("Database=movcontabil"), "Database=" + database.toUtf8());
    // The section gets a name of its own, the one that the ODBC route below asks for.
    dataSource.replace(QByteArray("[movcontabil_teste]"), "[mc_teste_runner]");
    // QByteArray::replace says nothing when it finds no match, so this proves that the entry
    // really names this test's database. Otherwise the ODBC route could read another one.
    ASSERT_TRUE(dataSource.contains("Database=" + database.toUtf8()));
    QFile odbcIni(file("odbc.ini"));
    ASSERT_TRUE(odbcIni.open(QIODevice::WriteOnly));
    odbcIni.write(dataSource);
    // Closing writes out the buffered bytes before another process reads the file.
    odbcIni.close();
    // A copy of the environment with one variable changed. It reaches only the runs it is passed
    // to, so the native route keeps the original configuration.
    QProcessEnvironment odbcEnvironment = QProcessEnvironment::systemEnvironment();
    odbcEnvironment.insert(QStringLiteral("ODBCINI"), odbcIni.fileName());

    // Each route pairs an address with the environment it needs; the rest of the command line is
    // the same for both.
    const struct {
        const char *name;
        QString target;
        QProcessEnvironment environment;
    } routes[] = {
        { "native", m_db->target(), QProcessEnvironment::systemEnvironment() },
        { "ODBC", QStringLiteral("odbc:mc_teste_runner"), odbcEnvironment },
    };
    for (const char *layout : { "movimento", "saldo" }) {
        SCOPED_TRACE(layout);
        const ProgramRun onFile
            = runProgram(QStringLiteral(RUNNER), report(file("dados.db"), file("embutido.csv"), layout));
        ASSERT_EQ(onFile.exitCode, 0) << onFile.err.toStdString();
        const QByteArray expected = contents(file("embutido.csv"));
        // Guards against a hollow success: two empty reports would also be equal.
        EXPECT_GT(expected.count('\n'), 10);
        for (const auto &route : routes) {
            SCOPED_TRACE(route.name);
            // Without this, a run that wrote nothing would leave the previous route's file in
            // place, and its correct bytes would pass for this route's.
            QFile::remove(file("servidor.csv"));
            const ProgramRun onServer = runProgram(QStringLiteral(RUNNER),
                report(route.target, file("servidor.csv"), layout), route.environment);
            ASSERT_EQ(onServer.exitCode, 0) << onServer.err.toStdString();
            EXPECT_EQ(onServer.err, QString());
            EXPECT_EQ(contents(file("servidor.csv")), expected);
        }
    }
}

// Both runs have the same arguments, so what makes the second one fail is the data that the first
// left on the server.
TEST_F(RunnerOnServer, GeneratorRefusesAServerThatHoldsDataAlready)
{
    const QStringList arguments = { QStringLiteral("--saida"), m_db->target(), QStringLiteral("--contas"),
        QStringLiteral("10"), QStringLiteral("--linhas"), QStringLiteral("20") };
    ASSERT_EQ(runProgram(QStringLiteral(GENERATOR), arguments).exitCode, 0);
    const ProgramRun again = runProgram(QStringLiteral(GENERATOR), arguments);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("já contém dados"))) << again.err.toStdString();
}

// One row of the table below. The last field has a default, so only the row that needs a password
// file mentions it.
struct LoginFault {
    const char *name;
    QString target;
    int exitCode;
    QString message;
    bool wrongPasswordFile = false;
};

TEST_F(RunnerOnServer, LoginFaultsEndWithAPortugueseMessageAndNoFile)
{
    const QString good = m_db->target();
    QString missing = good;
    missing.replace(missing.lastIndexOf(QLatin1Char('/')), missing.size(), QStringLiteral("/mc_nao_existe"));
    QString withPassword = good;
    withPassword.replace(QStringLiteral("movcontabil@"), QStringLiteral("movcontabil:segredo123@"));
    // Status 2 stands for an address refused as a bad argument, status 1 for a connection that
    // failed. The names under ".invalid" are reserved and never resolve, so the unknown host stays
    // unknown on any network.
    const std::vector<LoginFault> faults = {
        { "WrongPassword", good, 1, QStringLiteral("recusou o usuário ou a senha"), true },
        { "UnknownHost", QStringLiteral("postgresql://movcontabil@servidor-inexistente.invalid/movcontabil"),
            1, QStringLiteral("servidor não foi encontrado") },
        { "MissingDatabase", missing, 1, QStringLiteral("não existe no servidor") },
        { "PasswordInTheAddress", withPassword, 2, QStringLiteral("não pode conter a senha") },
        { "UnknownDataSource", QStringLiteral("odbc:mc_fonte_inexistente"), 1,
            QStringLiteral("fonte de dados ODBC não foi encontrada") },
    };
    for (const LoginFault &fault : faults) {
        SCOPED_TRACE(fault.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // libpq prefers this variable to the password file; left in place, it would hide the wrong
        // password that one case supplies.
        environment.remove(QStringLiteral("PGPASSWORD"));
        if (fault.wrongPasswordFile) {
            QFile passwords(file("pgpass-errado"));
            ASSERT_TRUE(passwords.open(QIODevice::WriteOnly));
            // The four asterisks match any host, port, database and user, so this password applies
            // to whatever the target names.
            passwords.write("*:*:*:*:senha-errada\n");
            passwords.close();
            // On Unix libpq ignores a password file that group or others can access, and the wrong
            // password would then never be sent.
            passwords.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            environment.insert(QStringLiteral("PGPASSFILE"), passwords.fileName());
        }
        const ProgramRun run = runProgram(
            QStringLiteral(RUNNER), report(fault.target, file("saida.csv"), "movimento"), environment);
        EXPECT_EQ(run.exitCode, fault.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(fault.message)) << run.err.toStdString();
        // The password that one case writes in its address must not be echoed in the message that
        // rejects it.
        EXPECT_FALSE(run.err.contains(QStringLiteral("segredo123")));
        EXPECT_FALSE(QFile::exists(file("saida.csv")));
    }
}

// The report's entry lines are locked by another session, so the runner waits inside its report
// query; its session is then killed on the server.
TEST_F(RunnerOnServer, SessionKilledInTheMiddleOfTheReportLeavesNoFile)
{
    m_db->exec(standardLedger().insertStatements().join(QStringLiteral(";\n")));
    // A second, named session holds the lock, leaving the main connection free to watch and to
    // kill.
    QSqlDatabase locker = m_db->openSession(QStringLiteral("mc_bloqueio"));
    {
        // The lock lasts as long as the transaction, and PostgreSQL refuses LOCK TABLE outside
        // one. ACCESS EXCLUSIVE conflicts even with a plain SELECT, which is what makes the runner
        // wait.
        ASSERT_TRUE(locker.transaction());
        QSqlQuery lock(locker);
        ASSERT_TRUE(lock.exec(
            QStringLiteral("LOCK TABLE korva_fis.item_lancamento_contabil IN ACCESS EXCLUSIVE MODE")))
            << lock.lastError().text().toStdString();

        // Started without waiting for its end, because the steps below must happen while it is
        // blocked.
        QProcess runner;
        runner.start(QStringLiteral(RUNNER),
            report(m_db->target(), file("saida.csv"), "movimento")
                + QStringList { QStringLiteral("--mes"), QStringLiteral("6"), QStringLiteral("--ano"),
                    QStringLiteral("2024") });
        // Watched from a session outside the locking transaction, whose view of the activity would
        // stay as it was when the transaction began.
        QSqlQuery waiting(m_db->connection());
        QVariant pid;
        QElapsedTimer timer;
        timer.start();
        // Polls every 50 ms until a waiting session turns up, for at most a minute. An invalid pid
        // means that none has been seen yet.
        while (!pid.isValid() && timer.elapsed() < 60000) {
            // The database filter keeps out sessions of other databases on the same server, and
            // the last condition keeps out the watching session itself.
            ASSERT_TRUE(waiting.exec(
                QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                               "AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()")));
            if (waiting.next())
                pid = waiting.value(0);
            else
                QThread::msleep(50);
        }
        ASSERT_TRUE(pid.isValid()) << "the runner never waited for the lock";
        QSqlQuery kill(m_db->connection());
        ASSERT_TRUE(kill.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.toLongLong())));
        // Only after the kill: had the lock been released first, the runner could have gone on and
        // finished its report.
        locker.rollback();

        ASSERT_TRUE(runner.waitForFinished(60000));
        const QString err = QString::fromUtf8(runner.readAllStandardError());
        EXPECT_EQ(runner.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("conexão com o servidor de banco de dados foi perdida")))
            << err.toStdString();
        EXPECT_FALSE(QFile::exists(file("saida.csv")));
    }
    // Qt wants no handle or query left on a connection when it is removed. The queries ended with
    // the block above, and this assignment drops the last handle.
    locker = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("mc_bloqueio"));
}

// The runner waits inside its report query on entry lines locked by another session; the server
// is then stopped, politely (fast: sessions are told) and abruptly (immediate: they are dropped).
TEST(RunnerOnStoppedServer, ServerStoppedInTheMiddleOfTheReportLeavesNoFile)
{
    if (const auto reason = TestDatabase::unavailable(Backend::Postgresql))
        GTEST_SKIP() << *reason;
    // The cluster is created inside the loop because each pass stops it; the next mode needs a
    // running one.
    for (const char *mode : { "fast", "immediate" }) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        PrivateCluster cluster;
        cluster.useInThisProcess();
        const ProgramRun generated = runProgram(QStringLiteral(GENERATOR),
            { QStringLiteral("--saida"), cluster.uri(), QStringLiteral("--contas"), QStringLiteral("20"),
                QStringLiteral("--linhas"), QStringLiteral("400") },
            cluster.environment());
        ASSERT_EQ(generated.exitCode, 0) << generated.err.toStdString();

        const QString lockerName = QStringLiteral("mc_bloqueio_parada");
        {
            QSqlDatabase locker = ConnectionTarget::parse(cluster.uri()).openServer(lockerName);
            ASSERT_TRUE(locker.transaction());
            QSqlQuery lock(locker);
            ASSERT_TRUE(lock.exec(
                QStringLiteral("LOCK TABLE korva_fis.item_lancamento_contabil IN ACCESS EXCLUSIVE MODE")))
                << lock.lastError().text().toStdString();

            // Written through the pointer by the other thread, so it must outlive that thread and
            // is read only after the join.
            bool stopped = false;
            // The stop has to come from another thread, as runProgram below blocks this one until
            // the runner ends.
            std::thread stopper = cluster.stopWhenASessionWaits(QLatin1String(mode), &stopped);
            const QString csv = dir.filePath(QStringLiteral("saida.csv"));
            const ProgramRun run = runProgram(QStringLiteral(RUNNER),
                { QStringLiteral("--db"), cluster.uri(), QStringLiteral("--empresa"), QStringLiteral("1"),
                    QStringLiteral("--csv"), csv },
                cluster.environment());
            // Must precede the check of stopped: the join makes the thread's write visible here. A
            // std::thread destroyed while still joinable would also end the whole test program.
            stopper.join();
            EXPECT_TRUE(stopped) << "the runner never waited for the lock";
            EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
            EXPECT_TRUE(
                run.err.contains(QStringLiteral("conexão com o servidor de banco de dados foi perdida")))
                << run.err.toStdString();
            EXPECT_EQ(run.out, QString());
            EXPECT_FALSE(QFile::exists(csv));
            // Hidden files are listed too, so a temporary left under a dotted name would also fail
            // the test.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        // Outside the block, where the handle and the query no longer exist. The name is then free
        // for the second pass.
        QSqlDatabase::removeDatabase(lockerName);
    }
}

} // namespace

} // namespace mc::test
