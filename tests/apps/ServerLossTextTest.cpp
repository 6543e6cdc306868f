// A PostgreSQL server that goes away under the real programs, at several moments: while the
// report waits inside its query, while the importer waits for its tables, and before a program
// connects. The user reads one Portuguese sentence; libpq's "WARNING:" lines and Qt's driver
// warnings ("QPSQLDriver::rollbackTransaction: Database not open") stay off stderr.

#include "ConnectionTarget.h"
#include "PrivateCluster.h"
#include "SampleBook.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace mc::test {

namespace {

// What a finished program left behind. An exit code of -1 stands for a program that did not end
// normally, so a crash matches neither the 0 nor the 1 the tests ask for.
struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

ProgramRun runProgram(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    // The environment has to be set before start() to reach the program.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Waits up to five minutes; a timeout is recorded as a failure, but the run is still returned.
    EXPECT_TRUE(process.waitForFinished(300000)) << program.toStdString();
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

// One message, ours: the server's English only inside the parentheses after our sentence.
void expectOneSentenceOfOurs(const ProgramRun &run, const QString &sentence)
{
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(sentence)) << run.err.toStdString();
    // These are looked for outside the parentheses only, while the sentence itself is looked for
    // in the whole text.
    for (const char *chatter : { "WARNING", "QPSQL", "QSql", "Database not open", "FATAL:  " }) {
        QString outside = run.err;
        // Greedy within one line: it removes everything from the first opening parenthesis to the
        // last closing one, nested pairs included, and never reaches into another line.
        outside.remove(QRegularExpression(QStringLiteral("\\([^\\n]*\\)")));
        EXPECT_FALSE(outside.contains(QLatin1String(chatter))) << chatter << " in: " << run.err.toStdString();
    }
    // Exactly one newline: a second message would make two, and a sentence without its line end
    // none.
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
}

// For a connection that was open and then broke; a server already down at the start has its own
// sentence, checked at the end of each round.
const QString lost = QStringLiteral("A conexão com o servidor de banco de dados foi perdida");

TEST(ServerLossText, EachProgramSaysTheServerIsGoneAndNothingElse)
{
    if (const auto reason = TestDatabase::unavailable(Backend::Postgresql))
        GTEST_SKIP() << *reason;
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("ecd.txt"));
    SampleBook::load(QStringLiteral("comercio-2024.txt")).write(book, SampleBook::Encoding::Latin1);
    // PostgreSQL's shutdown modes: fast ends the sessions and closes in order, immediate quits
    // without a clean shutdown.
    for (const char *mode : { "fast", "immediate" }) {
        for (const char *program : { "runner", "importer" }) {
            SCOPED_TRACE(std::string(mode) + " " + program);
            // A new cluster for each of the four rounds, since every round ends with its server
            // stopped.
            PrivateCluster cluster;
            cluster.useInThisProcess();
            // Fills the database first: the tables named in the LOCK below must exist by then.
            const ProgramRun generated = runProgram(QStringLiteral(GENERATOR),
                { QStringLiteral("--saida"), cluster.uri(), QStringLiteral("--contas"), QStringLiteral("20"),
                    QStringLiteral("--linhas"), QStringLiteral("400") },
                cluster.environment());
            ASSERT_EQ(generated.exitCode, 0) << generated.err.toStdString();

            // Another session holds the tables the program needs; once the program waits for
            // them, the server stops.
            const QString lockerName
                = QStringLiteral("mc_bloqueio_%1_%2").arg(QLatin1String(mode), QLatin1String(program));
            {
                QSqlDatabase locker = ConnectionTarget::parse(cluster.uri()).openServer(lockerName);
                // PostgreSQL accepts LOCK TABLE only inside a transaction and holds the lock until
                // that transaction ends.
                ASSERT_TRUE(locker.transaction());
                QSqlQuery lock(locker);
                // ACCESS EXCLUSIVE conflicts with every other lock mode, even that of a plain
                // SELECT, so a program that only reads has to wait too.
                ASSERT_TRUE(lock.exec(QStringLiteral("LOCK TABLE korva_fis.item_lancamento_contabil, "
                                                     "korva_fis.empresa IN ACCESS EXCLUSIVE MODE")))
                    << lock.lastError().text().toStdString();
                bool stopped = false;
                // Started before the program, because runProgram blocks until the program ends. No
                // ASSERT may stand between here and the join: leaving the scope with a joinable
                // std::thread terminates the test process.
                std::thread stopper = cluster.stopWhenASessionWaits(QLatin1String(mode), &stopped);
                const QString csv = dir.filePath(QStringLiteral("saida.csv"));
                const ProgramRun run = QLatin1String(program) == QLatin1String("runner")
                    ? runProgram(QStringLiteral(RUNNER),
                        { QStringLiteral("--db"), cluster.uri(), QStringLiteral("--empresa"),
                            QStringLiteral("1"), QStringLiteral("--csv"), csv },
                        cluster.environment())
                    : runProgram(QStringLiteral(IMPORTER), { QStringLiteral("--db"), cluster.uri(), book },
                        cluster.environment());
                // The thread sets `stopped`, so it is read only after the join.
                stopper.join();
                ASSERT_TRUE(stopped) << "the program never waited for the lock";
                expectOneSentenceOfOurs(run, lost);
                // A lost server must leave no CSV behind. The path is the same in every round, so
                // a leftover file would fail the later ones as well.
                EXPECT_FALSE(QFile::exists(csv));
            }
            // Outside the block on purpose: Qt wants the connection's QSqlDatabase and QSqlQuery
            // objects gone before it is removed.
            QSqlDatabase::removeDatabase(lockerName);

            // The server is down before the program starts.
            const ProgramRun late = runProgram(QStringLiteral(RUNNER),
                { QStringLiteral("--db"), cluster.uri(), QStringLiteral("--csv"),
                    dir.filePath(QStringLiteral("x.csv")) },
                cluster.environment());
            // Here no connection was ever made, so the refusal is reported instead of a loss.
            expectOneSentenceOfOurs(late, QStringLiteral("O servidor recusou a conexão"));
        }
    }
}

} // namespace

} // namespace mc::test
