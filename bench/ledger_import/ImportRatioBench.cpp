// The importer against its yardsticks, each measured in the same run (median of 5 alternated runs
// of the real movcontabil-importar, each in a process of its own, with its peak memory):
//   - first import of a book into a new embedded database / the bare .import of its I250 lines
//     into one SQLite table (`grep -a '^|I250|' | sqlite3 ... .import`);       target <= 1.5
//   - the same book imported again into that database / its first import;     target <= 1.2
//   - first import into an empty PostgreSQL database / the same bare .import; target <= 1.5
//     (and, for reference, / a bare COPY of the same lines into one table of the server)
//   - the same book again on the server / its first import there;             target <= 1.2
//   - year N into a server holding five other years of the company / the same import into an
//     empty server;                                                          target <= 1.2
// Books are made by movcontabil-gerar (--ecd, 2,000 accounts). The server is --servidor URI
// (default MC_TEST_PG_URI, the cluster of scripts/pg-start.sh); its part is left out without one.
// Usage: bench_import_ratios [--linhas N] [--servidor URI]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr int otherYears = 5;
constexpr int bookYear = 2025;

struct Measure {
    double seconds = 0;
    double peakMb = 0;
};

// Runs a program, its output discarded; exits the benchmark when it fails.
Measure runProgram(const QStringList &arguments)
{
    std::fflush(stdout);
    std::vector<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "falhou: %s\n", arguments.join(QLatin1Char(' ')).toLocal8Bit().constData());
        std::exit(1);
    }
    return { seconds, double(usage.ru_maxrss) / 1024.0 };
}

Measure shell(const QString &command)
{
    return runProgram({ QStringLiteral("/bin/sh"), QStringLiteral("-c"), command });
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''"))
        + QLatin1Char('\'');
}

struct Series {
    const char *name;
    std::vector<Measure> runs;
    Measure median() const
    {
        std::vector<Measure> sorted = runs;
        std::sort(sorted.begin(), sorted.end(),
            [](const Measure &a, const Measure &b) { return a.seconds < b.seconds; });
        return sorted[sorted.size() / 2];
    }
};

void printRatio(const char *what, const Series &subject, const Series &yardstick, double target)
{
    const Measure s = subject.median();
    const Measure y = yardstick.median();
    std::printf("  %-58s %6.2fx (alvo %.1fx)  %6.2f s / %6.2f s  pico %6.1f MB / %6.1f MB\n", what,
        s.seconds / y.seconds, target, s.seconds, y.seconds, s.peakMb, y.peakMb);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // psql's notices ("does not exist, skipping") stay off the figures.
    qputenv("PGOPTIONS", "-c client_min_messages=warning");
    qint64 lines = 200000;
    QString server = qEnvironmentVariable("MC_TEST_PG_URI");
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--linhas"))
            lines = arguments[i + 1].toLongLong();
        else if (arguments[i] == QLatin1String("--servidor"))
            server = arguments[i + 1];
    }
    QTemporaryDir folder;
    const auto path = [&](const QString &name) { return folder.filePath(name); };
    const auto book = [&](int year) { return path(QStringLiteral("ecd-%1.txt").arg(year)); };
    for (int year = bookYear - otherYears; year <= bookYear; ++year)
        runProgram({ QStringLiteral(GENERATOR), QStringLiteral("--ecd"), QStringLiteral("--saida"),
            book(year), QStringLiteral("--linhas"), QString::number(lines), QStringLiteral("--ano"),
            QString::number(year), QStringLiteral("--semente"), QString::number(year) });
    const QString importer = QStringLiteral(IMPORTER);
    const QString bareImport = QStringLiteral("grep -a '^|I250|' %1 | sqlite3 %2 -cmd \"CREATE TABLE "
                                              "t(a,reg,conta,ccus,valor,dc,arq,hist,histtxt,part,z)\" -cmd "
                                              "\".mode list\" -cmd \".separator |\" \".import /dev/stdin t\"")
                                   .arg(quoted(book(bookYear)), quoted(path(QStringLiteral("bare.db"))));
    std::printf("Livro ECD de %lld partidas (2.000 contas), %d rodadas alternadas, mediana\n",
        static_cast<long long>(lines), rounds);

    Series bare { "bare", {} };
    Series first { "first", {} };
    Series again { "again", {} };
    const QString embedded = path(QStringLiteral("livros.db"));
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(path(QStringLiteral("bare.db")));
        bare.runs.push_back(shell(bareImport));
        QFile::remove(embedded);
        first.runs.push_back(runProgram({ importer, QStringLiteral("--db"), embedded, book(bookYear) }));
        again.runs.push_back(runProgram({ importer, QStringLiteral("--db"), embedded, book(bookYear) }));
    }
    std::printf("Banco embutido:\n");
    printRatio("primeira importação / .import simples das partidas", first, bare, 1.5);
    printRatio("reimportação do mesmo livro / primeira importação", again, first, 1.2);

    if (server.isEmpty()) {
        std::printf("Servidor: nenhum (MC_TEST_PG_URI ou --servidor); medições do servidor omitidas.\n");
        return 0;
    }
    QUrl base(server);
    const auto database = [&](const QString &name) {
        QUrl url(base);
        url.setPath(QLatin1Char('/') + name);
        return url.toString();
    };
    const auto sql = [&](const QString &statement) {
        runProgram({ QStringLiteral("/usr/bin/psql"), QStringLiteral("-q"), QStringLiteral("-v"),
            QStringLiteral("ON_ERROR_STOP=1"), server, QStringLiteral("-c"), statement });
    };
    const auto fresh = [&](const QString &name, const QString &from) {
        sql(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        sql(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, from));
    };
    // The five other years once, as a template each run copies.
    fresh(QStringLiteral("mc_bench_anos"), QStringLiteral("template0"));
    for (int year = bookYear - otherYears; year < bookYear; ++year)
        runProgram(
            { importer, QStringLiteral("--db"), database(QStringLiteral("mc_bench_anos")), book(year) });
    Series bareCopy { "copy", {} };
    Series serverFirst { "server first", {} };
    Series serverAgain { "server again", {} };
    Series serverFull { "server with other years", {} };
    for (int round = 0; round < rounds; ++round) {
        fresh(QStringLiteral("mc_bench_copia"), QStringLiteral("template0"));
        bareCopy.runs.push_back(
            shell(QStringLiteral(
                "grep -a '^|I250|' %1 | psql -q -v ON_ERROR_STOP=1 %2 -c \"CREATE TABLE "
                "t(a text,reg text,conta text,ccus text,valor text,dc text,arq text,hist text,histtxt "
                "text,part text,z text)\" -c \"COPY t FROM STDIN (FORMAT csv, DELIMITER '|', QUOTE "
                "E'\\\\x01', ENCODING 'LATIN1')\"")
                      .arg(quoted(book(bookYear)), quoted(database(QStringLiteral("mc_bench_copia"))))));
        fresh(QStringLiteral("mc_bench_vazio"), QStringLiteral("template0"));
        serverFirst.runs.push_back(runProgram({ importer, QStringLiteral("--db"),
            database(QStringLiteral("mc_bench_vazio")), book(bookYear) }));
        serverAgain.runs.push_back(runProgram({ importer, QStringLiteral("--db"),
            database(QStringLiteral("mc_bench_vazio")), book(bookYear) }));
        fresh(QStringLiteral("mc_bench_cheio"), QStringLiteral("mc_bench_anos"));
        serverFull.runs.push_back(runProgram({ importer, QStringLiteral("--db"),
            database(QStringLiteral("mc_bench_cheio")), book(bookYear) }));
    }
    for (const char *name : { "mc_bench_copia", "mc_bench_vazio", "mc_bench_cheio", "mc_bench_anos" })
        sql(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(name)));
    std::printf("PostgreSQL (nativo):\n");
    printRatio("primeira importação / .import simples das partidas", serverFirst, bare, 1.5);
    printRatio("primeira importação / COPY simples das partidas", serverFirst, bareCopy, 1.5);
    printRatio("reimportação do mesmo livro / primeira importação", serverAgain, serverFirst, 1.2);
    printRatio("ano N com outros 5 anos / ano N em servidor vazio", serverFull, serverFirst, 1.2);
    return 0;
}
