// How soon the import window answers "Cancelar". A book of --linhas N entry lines (default
// 1,000,000, made by the project's generator) is imported once; the same book is then imported
// again through the real window, which replaces the stored period: once to the end, printing when
// each phase began, then once per moment (early in reading, during the replacement, half-way
// through reading, during the final writes), clicking "Cancelar" there. Printed per moment: the time
// from the click to the window's answer, and whether the database is as it was.
//
// On the embedded database first, then on the PostgreSQL server of --servidor URI (default
// MC_TEST_PG_URI, the test cluster of scripts/pg-start.sh) in a database of its own, dropped at
// the end; without a server that part is skipped with a message.

#include "ConnectionTarget.h"
#include "DriverChatter.h"
#include "Error.h"
#include "ImportDialog.h"
#include "LedgerImport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <optional>

using namespace mc;

namespace {

const QString kDatabase = QStringLiteral("mc_bench_cancelar");

struct Moment {
    const char *name;
    ImportPhase phase;
    double share; // of the phase's steps done when "Cancelar" is clicked
};

const Moment kMoments[] = {
    { "no início da leitura", ImportPhase::Reading, 0.05 },
    { "na substituição", ImportPhase::Replacing, 0.3 },
    { "no meio da leitura", ImportPhase::Reading, 0.5 },
    { "na gravação final", ImportPhase::Writing, 0.1 },
};

struct Run {
    ImportDialog::Outcome outcome = ImportDialog::Outcome::Running;
    QString message;
    double answerMs = -1; // from the click to the window's answer
    std::vector<std::pair<ImportPhase, double>> phaseStarts; // seconds from the start
    double totalSeconds = 0;
};

const char *phaseName(ImportPhase phase)
{
    switch (phase) {
    case ImportPhase::Replacing:
        return "substituição";
    case ImportPhase::Reading:
        return "leitura";
    case ImportPhase::Writing:
        return "gravação final";
    }
    return "";
}

// One import through the window; with a moment, "Cancelar" is clicked when the window shows it.
Run importThroughWindow(const QString &book, const QString &database, const std::optional<Moment> &moment)
{
    Run run;
    ImportDialog dialog(book, database);
    QElapsedTimer sinceStart;
    QElapsedTimer sinceClick;
    QEventLoop loop;
    QObject::connect(&dialog, &ImportDialog::phaseChanged, &dialog, [&](ImportPhase phase) {
        run.phaseStarts.emplace_back(phase, double(sinceStart.elapsed()) / 1000.0);
    });
    QObject::connect(
        &dialog, &ImportDialog::stepped, &dialog, [&](ImportPhase phase, qint64 done, qint64 total) {
            if (!moment || sinceClick.isValid() || phase != moment->phase || total <= 0
                || double(done) < moment->share * double(total))
                return;
            sinceClick.start();
            QTest::mouseClick(dialog.findChild<QPushButton *>(), Qt::LeftButton);
        });
    QObject::connect(&dialog, &ImportDialog::finished, &dialog, [&](ImportDialog::Outcome outcome) {
        if (sinceClick.isValid())
            run.answerMs = double(sinceClick.nsecsElapsed()) / 1e6;
        run.outcome = outcome;
        run.message = dialog.message();
        loop.quit();
    });
    dialog.show();
    sinceStart.start();
    dialog.start();
    loop.exec();
    run.totalSeconds = double(sinceStart.elapsed()) / 1000.0;
    return run;
}

void printPhases(const Run &run)
{
    std::printf("  importação que substitui o período, até o fim: %.1f s;", run.totalSeconds);
    for (const auto &[phase, seconds] : run.phaseStarts)
        std::printf(" %s aos %.1f s;", phaseName(phase), seconds);
    std::printf("\n");
}

QByteArray padded(const char *text)
{
    return QString::fromUtf8(text).leftJustified(22).toLocal8Bit();
}

void printCancel(const Moment &moment, const Run &run, bool unchanged)
{
    if (run.outcome != ImportDialog::Outcome::Cancelled)
        std::printf("  %s a importação terminou antes do clique (%s)\n", padded(moment.name).constData(),
            run.message.left(60).toLocal8Bit().constData());
    else
        std::printf("  %s resposta em %6.0f ms  banco intacto: %s", padded(moment.name).constData(),
            run.answerMs, unchanged ? "sim" : "NÃO");
}

QByteArray checksum(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw Error(QStringLiteral("Não foi possível ler %1.").arg(path));
    return hash.result();
}

void embedded(const QString &book, const QTemporaryDir &dir)
{
    std::printf("Banco embutido:\n");
    const QString base = dir.filePath(QStringLiteral("base.db"));
    const QString work = dir.filePath(QStringLiteral("trabalho.db"));
    LedgerImport::run(book, base);
    const QByteArray before = checksum(base);
    const auto fresh = [&] {
        QFile::remove(work);
        if (!QFile::copy(base, work))
            throw Error(QStringLiteral("Não foi possível copiar %1.").arg(base));
    };
    fresh();
    printPhases(importThroughWindow(book, work, std::nullopt));
    for (const Moment &moment : kMoments) {
        fresh();
        const Run run = importThroughWindow(book, work, moment);
        printCancel(moment, run, checksum(work) == before);
        std::printf("\n");
    }
}

void execute(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw Error(query.lastError().text());
}

// What the tables an import writes hold, in a few figures: a changed row changes one of them.
QString serverFigures(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT (SELECT count(*) || ' ' || sum(valor) || ' ' || sum(id_lancamento_contabil) FROM "
            "korva_fis.item_lancamento_contabil) || ' ' || (SELECT count(*) || ' ' || sum(total_debito) || ' "
            "' "
            "|| sum(total_credito) FROM korva_fis.saldo_conta) || ' ' || (SELECT count(*) || ' ' || "
            "sum(id_lancamento_contabil) FROM korva_fis.lancamento_contabil) || ' ' || (SELECT count(*) FROM "
            "korva_fis.saldo_inicial_ecd)"))
        || !query.next())
        throw Error(query.lastError().text());
    return query.value(0).toString();
}

// Statements of other sessions still running on the bench's database.
int runningStatements(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                   "AND pid <> pg_backend_pid() AND state = 'active'"))
        || !query.next())
        throw Error(query.lastError().text());
    return query.value(0).toInt();
}

void server(const QString &book, const QString &serverUri)
{
    std::printf("Servidor PostgreSQL:\n");
    QSqlDatabase admin = ConnectionTarget::parse(serverUri).openServer(QStringLiteral("admin"));
    execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase));
    execute(admin, QStringLiteral("CREATE DATABASE %1").arg(kDatabase));
    QUrl url(serverUri);
    url.setPath(QLatin1Char('/') + kDatabase);
    const QString target = url.toString();
    {
        const Run first = importThroughWindow(book, target, std::nullopt);
        if (first.outcome != ImportDialog::Outcome::Imported)
            throw Error(first.message);
        QSqlDatabase db = ConnectionTarget::parse(target).openServer(QStringLiteral("figuras"));
        const QString before = serverFigures(db);
        printPhases(importThroughWindow(book, target, std::nullopt));
        for (const Moment &moment : kMoments) {
            const Run run = importThroughWindow(book, target, moment);
            printCancel(moment, run, serverFigures(db) == before);
            std::printf("  comandos ainda em execução: %d\n", runningStatements(db));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("figuras"));
    execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The driver's words about statements freed after a cancel stay off the figures.
    DriverChatter::keepOffTerminal();
    QApplication app(argc, argv);
    qint64 lines = 1000000;
    QString serverUri = qEnvironmentVariable("MC_TEST_PG_URI");
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--linhas"))
            lines = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--servidor"))
            serverUri = args[i + 1];
    }
    try {
        QTemporaryDir dir;
        if (!dir.isValid())
            throw Error(QStringLiteral("Pasta temporária indisponível."));
        const QString book = dir.filePath(QStringLiteral("livro.txt"));
        QProcess generator;
        generator.start(QStringLiteral(GENERATOR),
            { QStringLiteral("--ecd"), QStringLiteral("--linhas"), QString::number(lines),
                QStringLiteral("--saida"), book });
        if (!generator.waitForFinished(-1) || generator.exitCode() != 0)
            throw Error(QString::fromLocal8Bit(generator.readAllStandardError()));
        std::printf("Livro ECD de %lld partidas (%.0f MB)\n", static_cast<long long>(lines),
            double(QFile(book).size()) / (1 << 20));
        embedded(book, dir);
        if (serverUri.isEmpty())
            std::printf("Servidor PostgreSQL: nenhum configurado (--servidor URI ou MC_TEST_PG_URI, "
                        "veja scripts/pg-start.sh); parte do servidor omitida.\n");
        else
            server(book, serverUri);
        return 0;
    } catch (const Error &error) {
        std::fprintf(stderr, "import_cancel_bench: %s\n", error.what());
        return 1;
    }
}
