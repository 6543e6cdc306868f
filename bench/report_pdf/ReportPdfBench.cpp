// The monthly report's PDF beside a bare QPdfWriter loop that draws the same texts and lines at
// the same places on the same number of pages (bare_pdf_loop). The report runs as the user runs
// it: the runner (movcontabil --pdf), queries included, every level and every account listed, on
// the generator's 250,000-account set (the runner benchmark's, made once into the build folder).
// The yardstick's texts and positions come from the engine's page model, recorded once beforehand
// (PageTextRecorder), so it measures only drawing and writing.
//
// Five runs of each, alternated; medians of wall clock and of processor time (user + system, which
// other work on a shared machine inflates less) and the peak resident memory of each program.
// Target: the report at most 1.5x the bare loop; memory flat (pages are streamed, not kept).
//
// Usage: report_pdf_bench [--db FILE] [--tipo movimento|saldo] [--execucoes N]

#include "CompanyChoice.h"
#include "Database.h"
#include "DatabaseRoutines.h"
#include "EmbeddedDatabaseFile.h"
#include "FormatSettings.h"
#include "MonthlyReport.h"
#include "PageTextRecorder.h"
#include "Report.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char **environ;

using namespace mc;

namespace {

struct Measure {
    int status = -1;
    double seconds = 0;
    double cpuSeconds = 0;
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
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        return measure;
    }
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    measure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measure.cpuSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6
        + double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    measure.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measure.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    posix_spawn_file_actions_destroy(&actions);
    return measure;
}

long long fileSize(const std::string &path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 ? (long long)status.st_size : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The pages of the report as the runner makes them (company 1, its branches, the given month),
// recorded for the bare loop. Returns the page count, or -1.
int recordPages(const QString &database, const QDate &month, MonthlyLayout layout, const QString &target)
{
    const QString connection = QStringLiteral("movcontabil");
    EmbeddedDatabaseFile::open(connection, database, EmbeddedDatabaseFile::Access::ReadOnly);
    int pages = -1;
    {
        Database data(QStringLiteral("Data_Base"));
        data.attach(connection);
        DatabaseRoutines::setCurrentCompany(1.0);
        CompanyChoice choice;
        MonthlyReportOptions options;
        for (const ReportCompany &company : choice.companies()) {
            if (company.code == 1)
                options.company = company;
        }
        options.branchText = choice.branchesOf(1).codes.join(QLatin1Char('\n'));
        options.month = month.month();
        options.year = month.year();
        options.layout = layout;
        options.allLevels = true;
        options.hideWithoutMovement = false;
        MonthlyReport report;
        report.setRowsReadOnce(true);
        const PreparedReport prepared = report.execute(options);
        PageTextRecorder recorder(target);
        prepared.report.generate(recorder);
        if (recorder.finish())
            pages = recorder.pages();
    }
    QSqlDatabase::removeDatabase(connection);
    return pages;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FormatSettings::instance().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    std::string database = std::string(BENCH_DATA_DIR) + "/contas250k.db";
    std::string layoutName = "movimento";
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--db" && i + 1 < argc)
            database = argv[++i];
        else if (option == "--tipo" && i + 1 < argc)
            layoutName = argv[++i];
        else if (option == "--execucoes" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(
                stderr, "Uso: report_pdf_bench [--db ARQUIVO] [--tipo movimento|saldo] [--execucoes N]\n");
            return 2;
        }
    }
    if (layoutName != "movimento" && layoutName != "saldo") {
        std::fprintf(stderr, "--tipo: movimento ou saldo\n");
        return 2;
    }
    if (fileSize(database) <= 0) {
        std::printf("Gerando %s ...\n", database.c_str());
        std::fflush(stdout);
        const Measure made = runProgram({ GENERATOR, "--saida", database, "--contas", "250000", "--linhas",
            "500000", "--filiais", "2", "--meses", "14", "--semente", "9" });
        if (made.status != 0) {
            std::fprintf(stderr, "o gerador falhou (%d)\n", made.status);
            return 1;
        }
    }

    QTemporaryDir folder(
        QDir(QString::fromStdString(BENCH_DATA_DIR)).filePath(QStringLiteral("report_pdf_bench.XXXXXX")));
    const std::string recorded = folder.filePath(QStringLiteral("paginas.bin")).toStdString();
    const std::string reportPdf = folder.filePath(QStringLiteral("relatorio.pdf")).toStdString();
    const std::string barePdf = folder.filePath(QStringLiteral("regua.pdf")).toStdString();
    const QDate month = QDate::currentDate();
    const int pages = recordPages(QString::fromStdString(database), month,
        layoutName == "saldo" ? MonthlyLayout::Balance : MonthlyLayout::Movement,
        QString::fromStdString(recorded));
    if (pages <= 0) {
        std::fprintf(stderr, "as páginas não puderam ser gravadas\n");
        return 1;
    }
    std::printf("Banco: %s; layout %s, %02d/%d: %d páginas (%.0f MB gravados para a régua)\n\n",
        database.c_str(), layoutName.c_str(), month.month(), month.year(), pages,
        double(fileSize(recorded)) / 1e6);

    const std::vector<std::string> report { RUNNER, "--db", database, "--mes", std::to_string(month.month()),
        "--ano", std::to_string(month.year()), "--tipo", layoutName, "--todos-niveis",
        "--mostrar-sem-movimento", "--pdf", reportPdf };
    const std::vector<std::string> bare { BARE_PDF_LOOP, recorded, barePdf };
    std::vector<double> reportWall, reportCpu, bareWall, bareCpu;
    double reportPeak = 0, barePeak = 0;
    int failures = 0;
    std::printf("%-5s %-26s %10s %12s %10s %10s\n", "run", "programa", "tempo (s)", "processador",
        "pico (MB)", "PDF (MB)");
    for (int run = 1; run <= runs; ++run) {
        const Measure r = runProgram(report);
        const Measure b = runProgram(bare);
        failures += (r.status != 0) + (b.status != 0);
        reportWall.push_back(r.seconds);
        reportCpu.push_back(r.cpuSeconds);
        bareWall.push_back(b.seconds);
        bareCpu.push_back(b.cpuSeconds);
        reportPeak = std::max(reportPeak, r.peakMegabytes);
        barePeak = std::max(barePeak, b.peakMegabytes);
        std::printf("%-5d %-26s %10.2f %12.2f %10.1f %10.1f%s\n", run, "movcontabil --pdf", r.seconds,
            r.cpuSeconds, r.peakMegabytes, double(fileSize(reportPdf)) / 1e6,
            r.status == 0 ? "" : "  FALHOU");
        std::printf("%-5d %-26s %10.2f %12.2f %10.1f %10.1f%s\n", run, "bare_pdf_loop (QPdfWriter)",
            b.seconds, b.cpuSeconds, b.peakMegabytes, double(fileSize(barePdf)) / 1e6,
            b.status == 0 ? "" : "  FALHOU");
        std::fflush(stdout);
    }
    const double wallRatio = median(reportWall) / median(bareWall);
    const double cpuRatio = median(reportCpu) / median(bareCpu);
    std::printf(
        "\nmedianas: relatório %.2f s (%.2f s de processador, %.0f páginas/s), régua %.2f s (%.2f s)\n",
        median(reportWall), median(reportCpu), pages / median(reportWall), median(bareWall), median(bareCpu));
    std::printf("relatório / régua: %.2fx no relógio, %.2fx no processador (meta: no máximo 1.5x)\n",
        wallRatio, cpuRatio);
    std::printf("pico de memória: relatório %.1f MB, régua %.1f MB\n", reportPeak, barePeak);
    return failures == 0 ? 0 : 1;
}
