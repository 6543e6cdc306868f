// Time and peak memory of the runner (movcontabil) writing the monthly report as CSV, XLSX and
// PDF on a large chart of accounts, beside the plain program that only reads the same entry lines
// through the sqlite3 C API and sums them in a hash map (plain_aggregation).
//
// The data set is the generator's 250,000-account set (250,000 accounts, 500,000 lines, two
// branches, fourteen months, seed 9), made once into the build folder unless --db names one. The
// runner lists every level and every account (--todos-niveis --mostrar-sem-movimento).
// Targets: peak memory at most 200 MB for each format; the CSV within 3x of the plain program's
// time. Each program runs as a child process; its peak is the kernel's high-water mark of
// resident memory (ru_maxrss), its time the wall clock.
//
// Usage: runner_bench [--db FILE] [--manter PASTA] (keeps the outputs in PASTA)

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    posix_spawn_file_actions_destroy(&actions);
    return measure;
}

long long fileSize(const std::string &path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 ? (long long)status.st_size : -1;
}

} // namespace

int main(int argc, char **argv)
{
    std::string database = std::string(BENCH_DATA_DIR) + "/contas250k.db";
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--db" && i + 1 < argc)
            database = argv[++i];
        else if (option == "--manter" && i + 1 < argc)
            keep = argv[++i];
        else {
            std::fprintf(stderr, "Uso: runner_bench [--db ARQUIVO] [--manter PASTA]\n");
            return 2;
        }
    }
    if (fileSize(database) <= 0) {
        std::printf("Gerando %s ...\n", database.c_str());
        std::fflush(stdout);
        const Measure made = runProgram({ GENERATOR, "--saida", database, "--contas", "250000", "--linhas",
                                            "500000", "--filiais", "2", "--meses", "14", "--semente", "9" },
            "/dev/null");
        if (made.status != 0) {
            std::fprintf(stderr, "o gerador falhou (%d)\n", made.status);
            return 1;
        }
        std::printf("gerado em %.1f s\n", made.seconds);
    }

    char pattern[] = "/tmp/runner_bench.XXXXXX";
    const std::string folder = keep.empty() ? std::string(mkdtemp(pattern)) : keep;
    ::mkdir(folder.c_str(), 0755);

    std::printf("Banco: %s (%.1f MB)\n\n", database.c_str(), double(fileSize(database)) / 1e6);
    std::printf("%-28s %10s %14s %14s\n", "programa", "tempo (s)", "pico (MB)", "saída (MB)");
    const Measure plain = runProgram({ PLAIN_AGGREGATION, database }, folder + "/plain.txt");
    std::printf(
        "%-28s %10.2f %14.1f %14s\n", "plain_aggregation (sqlite3)", plain.seconds, plain.peakMegabytes, "-");

    int failures = plain.status == 0 ? 0 : 1;
    double csvSeconds = 0;
    for (const char *format : { "csv", "xlsx", "pdf" }) {
        const std::string output = folder + "/relatorio." + format;
        const Measure run = runProgram({ RUNNER, "--db", database, "--todos-niveis",
                                           "--mostrar-sem-movimento", std::string("--") + format, output },
            folder + "/runner-" + format + ".txt");
        const std::string name = std::string("movcontabil --") + format;
        std::printf("%-28s %10.2f %14.1f %14.1f%s\n", name.c_str(), run.seconds, run.peakMegabytes,
            double(fileSize(output)) / 1e6, run.status == 0 ? "" : "  FALHOU");
        if (run.status != 0)
            ++failures;
        if (std::strcmp(format, "csv") == 0)
            csvSeconds = run.seconds;
        if (keep.empty())
            std::remove(output.c_str());
    }
    std::printf("\nCSV / plain_aggregation: %.2fx (meta: no máximo 3x); meta de pico: 200 MB por formato\n",
        plain.seconds > 0 ? csvSeconds / plain.seconds : 0.0);
    if (keep.empty()) {
        for (const char *name : { "plain.txt", "runner-csv.txt", "runner-xlsx.txt", "runner-pdf.txt" })
            std::remove((folder + "/" + name).c_str());
        ::rmdir(folder.c_str());
    }
    return failures == 0 ? 0 : 1;
}
