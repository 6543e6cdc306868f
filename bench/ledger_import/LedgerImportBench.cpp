// Generates ECD books of 250,000 and 1,000,000 I250 lines (2,000 accounts) in a temporary folder
// and imports each into a new database, then once more into that database (which replaces the
// period), each import in a process of its own, and prints lines per second, wall and processor
// time and the process's peak memory. Target: the million lines in at most 5 s; memory that does
// not grow with the file. An argument replaces the line counts: bench_ledger_import 3000000.

#include "EcdBookWriter.h"
#include "Error.h"
#include "LedgerImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Runs one import in a child process, so that its peak memory is its own.
bool importInChild(const QString &book, const QString &database, std::int64_t lines, const char *label)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        QElapsedTimer timer;
        timer.start();
        try {
            mc::LedgerImport::run(book, database);
        } catch (const mc::Error &error) {
            std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
            _exit(1);
        }
        const double wall = double(timer.nsecsElapsed()) / 1e9;
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("  %-22s %9.0f linhas/s  %6.2f s (processador %5.2f s)  pico de memória %6.1f MB\n",
            label, double(lines) / wall, wall, seconds(usage.ru_utime) + seconds(usage.ru_stime),
            double(usage.ru_maxrss) / 1024.0);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    QCoreApplication app(argc, argv);
    std::vector<std::int64_t> sizes = { 250000, 1000000 };
    if (argc > 1)
        sizes = { QByteArray(argv[1]).toLongLong() };
    QTemporaryDir folder;
    for (const std::int64_t lines : sizes) {
        mc::EcdBookOptions options;
        options.lines = lines;
        options.year = 2024;
        const QString book = folder.filePath(QStringLiteral("ecd-%1.txt").arg(lines));
        const QString database = folder.filePath(QStringLiteral("livros-%1.db").arg(lines));
        QElapsedTimer timer;
        timer.start();
        try {
            mc::EcdBookWriter(options).write(book);
        } catch (const mc::Error &error) {
            std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
            return 1;
        }
        std::printf("Livro ECD de %lld partidas, %d contas: %.1f MB, gerado em %.1f s\n",
            static_cast<long long>(lines), options.accounts,
            double(QFileInfo(book).size()) / (1024.0 * 1024.0), double(timer.elapsed()) / 1000.0);
        if (!importInChild(book, database, lines, "banco novo")
            || !importInChild(book, database, lines, "reimportação"))
            return 1;
        std::printf("  banco de dados: %.1f MB\n", double(QFileInfo(database).size()) / (1024.0 * 1024.0));
    }
    return 0;
}
