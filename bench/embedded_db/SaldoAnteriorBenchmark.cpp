// Generates the reference data set (2,000 accounts, 1,000,000 entry lines, 5 branches, 14 months)
// in a temporary folder (or takes a database generated before, named as the only argument, whose
// shape it then reports as found) and prints the generation time, the file size and how many SALDO_ANTERIOR
// calls per second the embedded database answers through real SQL. Target: 2,000,000 calls/s.

#include "DataSetGenerator.h"
#include "EmbeddedDatabase.h"
#include "Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

constexpr int callsPerRun = 2000000;
constexpr int runs = 5;

QSqlQuery run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw mc::Error(query.lastError().text() + QStringLiteral(" in ") + sql);
    return query;
}

// Wall time and this thread's processor time of one statement: on a busy machine the second shows
// what the database costs, the first what the caller waited.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double timedScalar(QSqlDatabase &db, const QString &sql, Timing &timing)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuSeconds();
    QSqlQuery query = run(db, sql);
    if (!query.next())
        throw mc::Error(query.lastError().text());
    timing.cpu = threadCpuSeconds() - cpuStart;
    timing.wall = double(timer.nsecsElapsed()) / 1e9;
    return query.value(0).toDouble();
}

void benchmark(const QString &path, bool generate)
{
    const mc::DataSetOptions options; // the reference set
    if (generate) {
        QElapsedTimer timer;
        timer.start();
        mc::DataSetGenerator(options).write(path);
        std::printf("generation: %d accounts, %lld lines, %d branches, %d months: %.2f s, file %.1f MB\n",
            options.accounts, static_cast<long long>(options.lines), options.branches, options.months,
            double(timer.elapsed()) / 1000.0, double(QFileInfo(path).size()) / (1024.0 * 1024.0));
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(path);
    if (!db.open())
        throw mc::Error(db.lastError().text());
    mc::EmbeddedDatabase::install(db);
    QSqlQuery shape
        = run(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM SALDO_CONTA), (SELECT COUNT(*) FROM FILIAL)"));
    if (!shape.next())
        throw mc::Error(shape.lastError().text());
    std::printf("SALDO_CONTA rows: %lld\n", shape.value(0).toLongLong());
    const int branchCount = shape.value(1).toInt();

    // Two orders of the same kind of calls (posting accounts, the head office and every branch,
    // month starts over fifteen months): the balance report's, which asks for one account's
    // months and branches together, and a scattered one, the worst case for the caches.
    const QString triples = QStringLiteral(
        "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < %1), "
        "CONTAS AS (SELECT CODIGO_CONTA_CONTABIL C, ROW_NUMBER() OVER (ORDER BY CODIGO_CONTA_CONTABIL) - 1 R "
        "FROM CONTA_CONTABIL WHERE POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) = 0), "
        "TOTAL AS (SELECT COUNT(*) T FROM CONTAS), "
        "MESES(K, DATA) AS (SELECT K, ADD_MONTHS(substr(SYSDATE(), 1, 8) || '01', -K) FROM "
        "(WITH RECURSIVE M(K) AS (SELECT 0 UNION ALL SELECT K + 1 FROM M WHERE K < 14) SELECT K FROM M)) "
        "INSERT INTO temp.%2 SELECT (SELECT C FROM CONTAS WHERE R = %3 % (SELECT T FROM TOTAL)), "
        "(SELECT DATA FROM MESES WHERE K = %4 % 15), 1 + %5 % %6 FROM N");
    const QString branches = QString::number(branchCount + 1);
    run(db,
        QStringLiteral("CREATE TEMP TABLE CHAMADAS_RELATORIO (CONTA INTEGER, DATA DATE, FILIAL INTEGER)"));
    run(db,
        triples.arg(callsPerRun - 1)
            .arg(QStringLiteral("CHAMADAS_RELATORIO"), QStringLiteral("(I / (15 * %1))").arg(branches),
                QStringLiteral("(I / %1)").arg(branches), QStringLiteral("I"), branches));
    run(db,
        QStringLiteral("CREATE TEMP TABLE CHAMADAS_DISPERSAS (CONTA INTEGER, DATA DATE, FILIAL INTEGER)"));
    run(db,
        triples.arg(callsPerRun - 1)
            .arg(QStringLiteral("CHAMADAS_DISPERSAS"), QStringLiteral("(I * 7919)"),
                QStringLiteral("(I * 13)"), QStringLiteral("(I * 7)"), branches));

    Timing timing;
    timedScalar(db,
        QStringLiteral(
            "SELECT SALDO_ANTERIOR(0, '2000-01-01', 1, NULL, NULL, NULL) FROM SALDO_CONTA LIMIT 1"),
        timing);
    std::printf("balance index load: %.3f s (processor %.3f s)\n", timing.wall, timing.cpu);

    for (const QString &table :
        { QStringLiteral("CHAMADAS_RELATORIO"), QStringLiteral("CHAMADAS_DISPERSAS") }) {
        const QString sql
            = QStringLiteral("SELECT SUM(SALDO_ANTERIOR(CONTA, DATA, FILIAL, NULL, NULL, NULL)) FROM temp.%1")
                  .arg(table);
        double bestWall = 1e9;
        double bestCpu = 1e9;
        double sum = 0;
        for (int i = 0; i < runs; ++i) {
            sum = timedScalar(db, sql, timing);
            bestWall = std::min(bestWall, timing.wall);
            bestCpu = std::min(bestCpu, timing.cpu);
        }
        std::printf("%s: %d calls, sum %.2f: %.0f calls/s elapsed, %.0f calls per processor second "
                    "(best of %d runs; target 2000000)\n",
            qPrintable(table), callsPerRun, sum, callsPerRun / bestWall, callsPerRun / bestCpu, runs);
    }
    db.close();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(folder.errorString()));
        return 1;
    }
    try {
        if (argc > 1)
            benchmark(QString::fromLocal8Bit(argv[1]), false);
        else
            benchmark(folder.path() + QStringLiteral("/referencia.db"), true);
    } catch (const mc::Error &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
