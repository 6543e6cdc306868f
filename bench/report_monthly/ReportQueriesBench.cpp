// Speed and memory of the monthly report's queries on the embedded database. For each data set
// (made by the project's generator in a temporary folder) it prints, side by side: the movement
// query against a bare one-pass aggregation of the same entry lines per account and month, the
// balance query against a bare one-pass opening-balance query over SALDO_CONTA, and the peak
// memory of the process that ran them. Both report queries run with every branch listed and all
// levels rolled up, bound as the report run binds them.
// Targets: movement within 1.5x its bare aggregation, balance within 2x its bare query, peak
// memory under 300 MB, for 2,000 accounts and 1 million lines; 5,000 accounts and 5 million lines
// are printed for comparison. "--rapido" measures the first set only; "--arquivo FILE" measures a
// file made by movcontabil-gerar instead, with its last month of entries as the base month.

#include "DataSetGenerator.h"
#include "Database.h"
#include "EmbeddedDatabase.h"
#include "Error.h"
#include "MonthlyReport.h"
#include "ReportOptions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace mc;

namespace {

constexpr int kRepetitions = 3;
const QDate kToday(2024, 6, 20); // end of the generated entries

struct DataSet {
    int accounts;
    qint64 lines;
    int branches;
};

long statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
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
    double firstMs = 0;
    double bestMs = 1e300;
    qint64 rows = 0;
};

Timing measure(const std::function<qint64()> &run)
{
    Timing timing;
    for (int i = 0; i < kRepetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        timing.rows = run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (i == 0)
            timing.firstMs = ms;
        timing.bestMs = std::min(timing.bestMs, ms);
    }
    return timing;
}

qint64 reportRows(bool balance, const QDate &today, int branches)
{
    test::ReportOptions options;
    options.month = today.month();
    options.year = today.year();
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

QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        throw Error(query.lastError().text());
    return query.value(0);
}

// The child process: measures one generated file and prints one block of figures.
int measureFile(const QString &path)
{
    const QString connectionName = QStringLiteral("bench");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        EmbeddedDatabase::install(db);
    }
    Database database(QStringLiteral("Data_Base"));
    database.attach(connectionName);
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    QDate today;
    int branches = 0;
    try {
        today = QDate::fromString(
            scalar(db, QStringLiteral("SELECT MAX(DATA) FROM LANCAMENTO_CONTABIL")).toString(), Qt::ISODate);
        branches = scalar(db, QStringLiteral("SELECT COUNT(*) FROM FILIAL")).toInt();
    } catch (const Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    if (!today.isValid()) {
        std::fprintf(stderr, "O arquivo não tem lançamentos.\n");
        return 1;
    }
    EmbeddedDatabase::setServerClock([today] { return QDateTime(today, QTime(9, 0)); });

    const QDate base(today.year(), today.month(), 1);
    const QString start = base.addMonths(-11).toString(Qt::ISODate);
    const QString end = QDate(base.year(), base.month(), base.daysInMonth()).toString(Qt::ISODate);
    const QString bareMovement = QStringLiteral(
        "SELECT I.CODIGO_CONTA_CONTABIL, SUBSTR(L.DATA, 1, 7) MES, "
        "SUM(CASE WHEN I.TIPO = 'D' THEN I.VALOR ELSE -I.VALOR END) "
        "FROM ITEM_LANCAMENTO_CONTABIL I NOT INDEXED "
        "CROSS JOIN LANCAMENTO_CONTABIL L ON L.ID_LANCAMENTO_CONTABIL = I.ID_LANCAMENTO_CONTABIL "
        "WHERE L.DATA BETWEEN ? AND ? GROUP BY I.CODIGO_CONTA_CONTABIL, MES");
    const QString bareBalance
        = QStringLiteral("SELECT CODIGO_CONTA_CONTABIL, SUM(TOTAL_DEBITO - TOTAL_CREDITO) FROM SALDO_CONTA "
                         "WHERE DATA < ? GROUP BY CODIGO_CONTA_CONTABIL");

    try {
        const Timing movementBare = measure([&] { return drain(db, bareMovement, { start, end }); });
        const Timing movement = measure([&] { return reportRows(false, today, branches); });
        const Timing balanceBare
            = measure([&] { return drain(db, bareBalance, { base.toString(Qt::ISODate) }); });
        const Timing balance = measure([&] { return reportRows(true, today, branches); });
        std::printf("  movimento: consulta %8.0f ms (%lld linhas)  agregação simples %8.0f ms  razão %.2f "
                    "(alvo <= 1,5)\n",
            movement.bestMs, movement.rows, movementBare.bestMs, movement.bestMs / movementBare.bestMs);
        std::printf(
            "  saldo:     consulta %8.0f ms (%lld linhas)  saldo simples     %8.0f ms  razão %.2f (alvo <= 2)"
            "; primeira execução, com o índice de saldos, %.0f ms\n",
            balance.bestMs, balance.rows, balanceBare.bestMs, balance.bestMs / balanceBare.bestMs,
            balance.firstMs);
        std::printf("  pico de memória %.1f MB (alvo < 300 MB)\n", double(statusKilobytes("VmHWM")) / 1024.0);
    } catch (const Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

// Measures in a process of its own, so that its peak memory is the queries' alone.
int measureChild(const QString &path)
{
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--medir"), path });
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "A medição falhou.\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--medir"))
        return measureFile(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("--arquivo"))
        return measureChild(args.at(2));

    std::vector<DataSet> sets = { { 2000, 1000000, 5 }, { 5000, 5000000, 5 } };
    if (args.contains(QStringLiteral("--rapido")))
        sets.resize(1);
    for (const DataSet &set : sets) {
        QTemporaryDir dir;
        if (!dir.isValid()) {
            std::fprintf(stderr, "Pasta temporária indisponível.\n");
            return 1;
        }
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        DataSetOptions options;
        options.accounts = set.accounts;
        options.lines = set.lines;
        options.branches = set.branches;
        options.today = kToday;
        QElapsedTimer timer;
        timer.start();
        try {
            DataSetGenerator(options).write(path);
        } catch (const Error &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        std::printf("%d contas, %lld linhas, %d filiais: geração %.1f s, arquivo %.0f MB\n", set.accounts,
            set.lines, set.branches, double(timer.elapsed()) / 1000.0,
            double(QFile(path).size()) / 1048576.0);
        if (measureChild(path) != 0)
            return 1;
    }
    return 0;
}
