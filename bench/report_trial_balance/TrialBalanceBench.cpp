// The trial balance on the embedded database. First, on the generator's 2,000-account,
// one-million-line set, the trial balance of a year through the report run (every branch, all
// levels, every account listed) beside the project's in-process floor for the same figures
// (TrialBalanceFloor), in the same process, five runs of each alternated, medians compared. Then
// the runner's peak memory writing the trial balance of a year as CSV, XLSX and PDF on the
// generator's 250,000-account set (the runner benchmark's, made once into the build folder).
// Targets: at most 2x the floor; at most 200 MB of peak memory for each output.
//
// Usage: trial_balance_bench [--sem-memoria]

#include "DataSetGenerator.h"
#include "Database.h"
#include "EmbeddedDatabase.h"
#include "Error.h"
#include "Query.h"
#include "TrialBalanceFloor.h"
#include "TrialBalanceReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>

extern char **environ;

using namespace mc;

namespace {

constexpr int kRuns = 5;
const QDate kToday(2024, 6, 20); // end of the generated entries

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The child process: the report run and the floor on one file.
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

    TrialBalanceOptions options;
    options.company.code = 1;
    options.branchText = QStringLiteral("0\n1\n2\n3\n4\n5");
    const QDate first = QDate(kToday.year(), kToday.month(), 1).addMonths(-11);
    options.fromMonth = first.month();
    options.fromYear = first.year();
    options.toMonth = kToday.month();
    options.toYear = kToday.year();
    options.hideWithoutMovement = false;
    const std::string firstDay = options.firstDay().toString(Qt::ISODate).toStdString();
    const std::string lastDay = options.lastDay().toString(Qt::ISODate).toStdString();

    try {
        std::vector<double> report;
        std::vector<double> floor;
        qint64 rows = 0;
        std::int64_t floorRows = 0;
        for (int i = 0; i < kRuns; ++i) {
            report.push_back(milliseconds([&] {
                TrialBalanceReport trialBalance;
                trialBalance.setRowsReadOnce(true);
                Query &query = trialBalance.execute(options).rows;
                for (rows = 0; !query.eof(); query.next())
                    ++rows;
            }));
            floor.push_back(milliseconds(
                [&] { floorRows = bench::trialBalanceFloor(path.toStdString(), firstDay, lastDay); }));
        }
        std::printf("  balancete de um ano: %8.0f ms (%lld contas)  piso em processo %8.0f ms (%lld contas)  "
                    "razão %.2f (alvo <= 2)\n",
            median(report), rows, median(floor), static_cast<long long>(floorRows),
            median(report) / median(floor));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

struct Measure {
    int status = -1;
    double seconds = 0;
    double peakMegabytes = 0;
};

Measure runProgram(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Measure measure;
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage {};
        wait4(child, &status, 0, &usage);
        measure.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        measure.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    }
    measure.seconds = double(timer.elapsed()) / 1000.0;
    posix_spawn_file_actions_destroy(&actions);
    return measure;
}

int measureMemory()
{
    const std::string database = std::string(BENCH_DATA_DIR) + "/contas250k.db";
    if (!QFile::exists(QString::fromStdString(database))) {
        std::printf("Gerando %s ...\n", database.c_str());
        std::fflush(stdout);
        const Measure made = runProgram({ GENERATOR, "--saida", database, "--contas", "250000", "--linhas",
            "500000", "--filiais", "2", "--meses", "14", "--semente", "9" });
        if (made.status != 0) {
            std::fprintf(stderr, "o gerador falhou (%d)\n", made.status);
            return 1;
        }
    }
    // The generator's entries end in the current month.
    const QDate today = QDate::currentDate();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-11);
    const std::string from = QStringLiteral("%1/%2").arg(first.month()).arg(first.year()).toStdString();
    const std::string to = QStringLiteral("%1/%2").arg(today.month()).arg(today.year()).toStdString();
    QTemporaryDir folder;
    std::printf(
        "250.000 contas, balancete de %s a %s, todas as contas relacionadas:\n", from.c_str(), to.c_str());
    int failures = 0;
    for (const char *format : { "csv", "xlsx", "pdf" }) {
        const std::string output = folder.filePath(QStringLiteral("balancete.")).toStdString() + format;
        const Measure run = runProgram({ RUNNER, "--relatorio", "balancete", "--db", database, "--de", from,
            "--ate", to, "--mostrar-sem-movimento", std::string("--") + format, output });
        std::printf("  movcontabil --%-5s %8.2f s  pico de memória %7.1f MB (alvo <= 200 MB)%s\n", format,
            run.seconds, run.peakMegabytes, run.status == 0 ? "" : "  FALHOU");
        failures += run.status == 0 ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--medir"))
        return measureFile(args.at(2));
    if (args.size() == 2 && args.at(1) == QLatin1String("--memoria"))
        return measureMemory();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    DataSetOptions options;
    options.accounts = 2000;
    options.lines = 1000000;
    options.branches = 5;
    options.today = kToday;
    try {
        DataSetGenerator(options).write(path);
    } catch (const Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("2.000 contas, 1.000.000 linhas, 5 filiais; medianas de %d execuções alternadas:\n", kRuns);
    std::fflush(stdout);
    // Measured in a process of its own, beside nothing else.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--medir"), path });
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "A medição falhou.\n");
        return 1;
    }
    if (args.contains(QStringLiteral("--sem-memoria")))
        return 0;
    // The runners are started from a process of their own that has not grown: a spawned child
    // shares its parent's memory until it runs the program, and the kernel keeps that high-water
    // mark in the child's peak, so from here every output would show this process's own peak.
    QProcess memory;
    memory.setProcessChannelMode(QProcess::ForwardedChannels);
    memory.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--memoria") });
    if (!memory.waitForFinished(-1) || memory.exitStatus() != QProcess::NormalExit)
        return 1;
    return memory.exitCode();
}
