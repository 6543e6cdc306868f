// Speed of the monthly report's queries on a PostgreSQL server. The medium data set (2,000
// accounts, 1 million lines, 5 branches, made by the project's generator) is written into a new
// database "mc_bench" on the server named by --servidor URI (default: MC_TEST_PG_URI, the test
// cluster of scripts/pg-start.sh); the database is dropped at the end. Printed side by side: the
// movement query against the server's bare one-pass aggregation of the same entry lines per account
// and month, and the balance query against a bare one-pass opening-balance query over SALDO_CONTA,
// each the median of five runs taken alternately with its bare one, every branch listed and all
// levels rolled up.
// Target: each report within 1.5x its bare aggregation. "--linhas N" measures a smaller set.

#include "ConnectionTarget.h"
#include "DataSetGenerator.h"
#include "Database.h"
#include "Error.h"
#include "MonthlyReport.h"
#include "ReportOptions.h"
#include "ServerCopy.h"
#include "ServerDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using namespace mc;

namespace {

constexpr int kRepetitions = 5;
const QDate kToday(2024, 6, 20); // end of the generated entries
const QString kDatabase = QStringLiteral("mc_bench");

void run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw Error(query.lastError().text());
}

// Runs a statement and reads every row; returns the rows read.
qint64 drain(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Error(query.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw Error(query.lastError().text());
    qint64 rows = 0;
    while (query.next())
        ++rows;
    if (query.lastError().isValid())
        throw Error(query.lastError().text());
    return rows;
}

struct Timing {
    std::vector<double> ms;
    qint64 rows = 0;

    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    }
};

void timeOnce(Timing &timing, const std::function<qint64()> &work)
{
    QElapsedTimer timer;
    timer.start();
    timing.rows = work();
    timing.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
}

// The bare aggregation and the report, alternately, so that both see the same moments of a shared
// machine.
std::pair<Timing, Timing> compare(const std::function<qint64()> &bare, const std::function<qint64()> &report)
{
    std::pair<Timing, Timing> timings;
    for (int i = 0; i < kRepetitions; ++i) {
        timeOnce(timings.first, bare);
        timeOnce(timings.second, report);
    }
    return timings;
}

qint64 reportRows(bool balance, int branches)
{
    test::ReportOptions options;
    options.month = kToday.month();
    options.year = kToday.year();
    options.balanceLayout = balance;
    options.allLevels = true;
    for (int code = 0; code <= branches; ++code)
        options.branchLines << QString::number(code);
    MonthlyReport report;
    report.setRowsReadOnce(true);
    Query &query = report.execute(options.runOptions()).rows;
    qint64 rows = 0;
    for (; !query.eof(); query.next())
        ++rows;
    return rows;
}

QString withDatabase(const QString &uri, const QString &database)
{
    QUrl url(uri);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

int measure(const QString &serverUri, const DataSetOptions &options)
{
    const QString admin = QStringLiteral("admin");
    QSqlDatabase adminDb = ConnectionTarget::parse(serverUri).openServer(admin);
    run(adminDb, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase));
    run(adminDb, QStringLiteral("CREATE DATABASE %1").arg(kDatabase));

    QTemporaryDir dir;
    if (!dir.isValid())
        throw Error(QStringLiteral("Pasta temporária indisponível."));
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    QElapsedTimer timer;
    timer.start();
    DataSetGenerator(options).write(file);
    const double generated = double(timer.restart()) / 1000.0;
    {
        QSqlDatabase db
            = ConnectionTarget::parse(withDatabase(serverUri, kDatabase)).openServer(QStringLiteral("bench"));
        ServerDatabase::install(db);
        ServerCopy::copyEmbedded(file, db);
    }
    std::printf("%d contas, %lld linhas, %d filiais: geração %.1f s, cópia para o servidor %.1f s\n",
        options.accounts, static_cast<long long>(options.lines), options.branches, generated,
        double(timer.elapsed()) / 1000.0);

    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    run(db, QStringLiteral("SET movcontabil.relogio = '%1 09:00:00'").arg(kToday.toString(Qt::ISODate)));
    Database database(QStringLiteral("Data_Base"));
    database.attach(QStringLiteral("bench"));

    const QDate base(kToday.year(), kToday.month(), 1);
    const QDate start = base.addMonths(-11);
    const QDate end(base.year(), base.month(), base.daysInMonth());
    const QString bareMovement = QStringLiteral(
        "SELECT I.CODIGO_CONTA_CONTABIL, date_trunc('month', L.DATA) MES, "
        "SUM(CASE WHEN I.TIPO = 'D' THEN I.VALOR ELSE -I.VALOR END) "
        "FROM korva_fis.item_lancamento_contabil I "
        "JOIN korva_fis.lancamento_contabil L ON L.id_lancamento_contabil = I.id_lancamento_contabil "
        "WHERE L.DATA BETWEEN ? AND ? GROUP BY 1, 2");
    const QString bareBalance = QStringLiteral(
        "SELECT CODIGO_CONTA_CONTABIL, SUM(TOTAL_DEBITO - TOTAL_CREDITO) FROM korva_fis.saldo_conta "
        "WHERE DATA < ? GROUP BY CODIGO_CONTA_CONTABIL");

    const auto [movementBare, movement] = compare(
        [&] {
            return drain(db, bareMovement, { start, end });
        },
        [&] { return reportRows(false, options.branches); });
    const auto [balanceBare, balance] = compare(
        [&] { return drain(db, bareBalance, { base }); }, [&] { return reportRows(true, options.branches); });
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("Medianas de %d rodadas alternadas (tempo real; o servidor trabalha fora deste processo)\n",
        kRepetitions);
    std::printf("  movimento: consulta %8.0f ms (%lld linhas)  agregação simples %8.0f ms  razão %.2f (alvo "
                "<= 1,5)\n",
        movement.median(), static_cast<long long>(movement.rows), movementBare.median(),
        movement.median() / movementBare.median());
    std::printf("  saldo:     consulta %8.0f ms (%lld linhas)  saldo simples     %8.0f ms  razão %.2f (alvo "
                "<= 1,5)\n",
        balance.median(), static_cast<long long>(balance.rows), balanceBare.median(),
        balance.median() / balanceBare.median());
    std::printf("  pico de memória deste processo: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);

    database.detach();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    run(adminDb, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString server = qEnvironmentVariable("MC_TEST_PG_URI");
    DataSetOptions options;
    options.accounts = 2000;
    options.lines = 1000000;
    options.branches = 5;
    options.today = kToday;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--servidor"))
            server = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--linhas"))
            options.lines = args.at(i + 1).toLongLong();
    }
    if (server.isEmpty()) {
        std::fprintf(stderr,
            "Informe o servidor com --servidor postgresql://usuario@servidor:porta/banco "
            "(ou rode scripts/pg-start.sh e use MC_TEST_PG_URI).\n");
        return 2;
    }
    try {
        return measure(server, options);
    } catch (const Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
