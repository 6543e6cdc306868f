// Time and peak memory of the runner (movcontabil) writing the monthly report as CSV in both
// layouts (Movimento, Saldo) beside the project's floor for the same figures (plain_aggregation:
// the same rows read through the sqlite3 C API, summed, rolled up and printed in one process), on
// two generated sets made once into the build folder unless --db names one:
//   wide:   250,000 accounts, 500,000 lines, two branches, fourteen months, seed 9;
//   medium: 2,000 accounts, 1,000,000 lines, two branches, fourteen months, seed 9.
// The runner lists every level and every account (--todos-niveis --mostrar-sem-movimento). The
// runner and its floor run alternately five times; the figures are the medians of CPU time (user +
// system, steadier than the wall clock on a shared machine) and the highest peak of resident memory
// (ru_maxrss). Aims: CSV at most 2x its floor in each layout on the wide set; on the medium set
// Movimento at most 2x and Saldo at most 1.5x. The XLSX and PDF of the wide set run once each for
// their peak memory (aim: at most 200 MB).
//
// Usage: runner_bench [--db FILE] [--manter PASTA] (one set only; keeps the outputs in PASTA)

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Measure {
    int status = -1;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

Measure runProgram(const std::vector<std::string> &arguments, const std::string &standardOutput)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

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
    measure.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measure.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    measure.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    posix_spawn_file_actions_destroy(&actions);
    return measure;
}

long long fileSize(const std::string &path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 ? (long long)status.st_size : -1;
}

struct DataSet {
    const char *name;
    std::string path;
    const char *accounts;
    const char *lines;
    double movementAim;
    double balanceAim;
};

bool makeDataSet(const DataSet &set)
{
    if (fileSize(set.path) > 0)
        return true;
    std::printf("Gerando %s ...\n", set.path.c_str());
    std::fflush(stdout);
    const Measure made = runProgram({ GENERATOR, "--saida", set.path, "--contas", set.accounts, "--linhas",
                                        set.lines, "--filiais", "2", "--meses", "14", "--semente", "9" },
        "/dev/null");
    if (made.status != 0) {
        std::fprintf(stderr, "o gerador falhou (%d)\n", made.status);
        return false;
    }
    std::printf("gerado em %.1f s\n", made.seconds);
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Side {
    std::vector<double> cpu;
    std::vector<double> wall;
    double peak = 0;
    int failures = 0;

    void add(const Measure &measure)
    {
        cpu.push_back(measure.cpuSeconds);
        wall.push_back(measure.seconds);
        peak = std::max(peak, measure.peakMegabytes);
        failures += measure.status == 0 ? 0 : 1;
    }
};

constexpr int kRounds = 5;

// The runner's CSV of one layout and its floor, alternately; prints both and the ratio.
int compareLayout(const DataSet &set, bool balance, const std::string &folder, bool keep)
{
    const std::string output = folder + "/" + set.name + (balance ? "-saldo.csv" : "-movimento.csv");
    Side floor;
    Side runner;
    for (int round = 0; round < kRounds; ++round) {
        floor.add(runProgram({ PLAIN_AGGREGATION, set.path, balance ? "saldo" : "movimento" }, "/dev/null"));
        std::vector<std::string> arguments { RUNNER, "--db", set.path, "--todos-niveis",
            "--mostrar-sem-movimento", "--csv", output };
        if (balance) {
            arguments.push_back("--tipo");
            arguments.push_back("saldo");
        }
        runner.add(runProgram(arguments, "/dev/null"));
    }
    const double ratio = median(floor.cpu) > 0 ? median(runner.cpu) / median(floor.cpu) : 0.0;
    const double aim = balance ? set.balanceAim : set.movementAim;
    const std::string layout = balance ? "Saldo" : "Movimento";
    std::printf("%-8s %-10s %-18s %9.2f %9.2f %10.1f\n", set.name, layout.c_str(), "plain_aggregation",
        median(floor.cpu), median(floor.wall), floor.peak);
    std::printf("%-8s %-10s %-18s %9.2f %9.2f %10.1f%s\n", set.name, layout.c_str(), "movcontabil --csv",
        median(runner.cpu), median(runner.wall), runner.peak, runner.failures == 0 ? "" : "  FALHOU");
    std::printf("%-8s %-10s CSV / piso: %.2fx (meta: no máximo %.1fx)%s\n\n", set.name, layout.c_str(), ratio,
        aim, ratio <= aim ? "" : "  ACIMA DA META");
    if (!keep)
        std::remove(output.c_str());
    return floor.failures + runner.failures;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<DataSet> sets {
        { "largo", std::string(BENCH_DATA_DIR) + "/contas250k.db", "250000", "500000", 2.0, 2.0 },
        { "medio", std::string(BENCH_DATA_DIR) + "/contas2k-linhas1m.db", "2000", "1000000", 2.0, 1.5 },
    };
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--db" && i + 1 < argc) {
            sets.resize(1);
            sets[0].name = "banco";
            sets[0].path = argv[++i];
        } else if (option == "--manter" && i + 1 < argc)
            keep = argv[++i];
        else {
            std::fprintf(stderr, "Uso: runner_bench [--db ARQUIVO] [--manter PASTA]\n");
            return 2;
        }
    }
    for (const DataSet &set : sets) {
        if (!makeDataSet(set))
            return 1;
    }

    char pattern[] = "/tmp/runner_bench.XXXXXX";
    const std::string folder = keep.empty() ? std::string(mkdtemp(pattern)) : keep;
    ::mkdir(folder.c_str(), 0755);

    int failures = 0;
    std::printf("Medianas de %d rodadas alternadas; tempo de CPU (usuário + sistema)\n\n", kRounds);
    std::printf("%-8s %-10s %-18s %9s %9s %10s\n", "banco", "leiaute", "programa", "CPU (s)", "real (s)",
        "pico (MB)");
    for (const DataSet &set : sets) {
        for (const bool balance : { false, true })
            failures += compareLayout(set, balance, folder, !keep.empty());
    }

    const DataSet &wide = sets.front();
    for (const char *format : { "xlsx", "pdf" }) {
        const std::string output = folder + "/relatorio." + format;
        const Measure run = runProgram({ RUNNER, "--db", wide.path, "--todos-niveis",
                                           "--mostrar-sem-movimento", std::string("--") + format, output },
            "/dev/null");
        std::printf("%-8s %-10s movcontabil --%-5s %9.2f %9.2f %10.1f  saída %.1f MB%s\n", wide.name,
            "Movimento", format, run.cpuSeconds, run.seconds, run.peakMegabytes,
            double(fileSize(output)) / 1e6, run.status == 0 ? "" : "  FALHOU");
        failures += run.status == 0 ? 0 : 1;
        if (keep.empty())
            std::remove(output.c_str());
    }
    std::printf("meta de pico: 200 MB por formato\n");
    if (keep.empty())
        ::rmdir(folder.c_str());
    return failures == 0 ? 0 : 1;
}
