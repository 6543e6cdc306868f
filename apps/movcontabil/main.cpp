// The program's reports without windows: the same parameters, run and layouts as the report
// windows, written to PDF, XLSX or CSV.
#include "AtomicFile.h"
#include "CompanyChoice.h"
#include "ConnectionTarget.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseRoutines.h"
#include "DriverChatter.h"
#include "EmbeddedDatabaseFile.h"
#include "Error.h"
#include "FormatSettings.h"
#include "RunnerOptions.h"
#include "RunnerProgress.h"
#include "RuntimeDirectory.h"
#include "ServerDatabase.h"
#include "SystemMessages.h"
#include "UserError.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

void printLine(const QString &text, FILE *stream)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// Set by an interrupt (Ctrl+C) or a termination request. The run stops at its next tick and the
// output file keeps whatever it held before; a second interrupt ends the process at once.
std::atomic_bool interrupted { false };

extern "C" void onInterrupt(int)
{
    interrupted.store(true);
}

void stopOnInterrupt()
{
    struct sigaction action { };
    action.sa_handler = onInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        sigaction(signal, &action, nullptr);
}

// Exit statuses: 1 for the database or the file, 2 for the parameters, 130 when interrupted.
struct Failure {
    int status;
    QString message;
};

// A report only reads: a database file is opened read-only and left byte for byte as it was.
void openDatabase(const QString &text)
{
    mc::ConnectionTarget target;
    try {
        target = mc::ConnectionTarget::parse(text);
    } catch (const mc::Error &error) {
        throw Failure { 2, error.message() };
    }
    if (target.isServer()) {
        try {
            QSqlDatabase db = target.openServer(QStringLiteral("movcontabil"));
            mc::ServerDatabase::startSession(db);
        } catch (const mc::DatabaseError &error) {
            throw Failure { 1, error.userText() };
        } catch (const mc::Error &error) {
            throw Failure { 1, error.message() };
        }
        return;
    }
    const QString path = target.filePath();
    try {
        mc::EmbeddedDatabaseFile::open(
            QStringLiteral("movcontabil"), path, mc::EmbeddedDatabaseFile::Access::ReadOnly);
    } catch (const mc::Error &error) {
        throw Failure { 1, error.message() };
    }
}

const mc::ReportCompany *findCompany(const std::vector<mc::ReportCompany> &companies, qint64 code)
{
    for (const mc::ReportCompany &company : companies) {
        if (company.code == code)
            return &company;
    }
    return nullptr;
}

int run(const mc::RunnerOptions &options, mc::RunnerProgress &progress)
{
    openDatabase(options.database);
    // Refused before the run: an output over the database would destroy what the report reads.
    const QString overlap = mc::AtomicFile::databaseOverlap(options.outputFile);
    if (!overlap.isEmpty())
        throw Failure { 2, overlap };
    mc::Database database(QStringLiteral("Data_Base"));
    database.attach(QStringLiteral("movcontabil"));

    // Like the library on a connection of its own: the session's current company is the default
    // company, 1, unless one is named.
    mc::DatabaseRoutines::setCurrentCompany(double(options.company.value_or(1)));
    mc::CompanyChoice choice;
    const std::vector<mc::ReportCompany> companies = choice.companies();
    const std::optional<qint64> code = options.company ? options.company : choice.preselectedCompany();
    if (!code)
        throw Failure { 2,
            QStringLiteral("A empresa atual do sistema não foi encontrada: informe --empresa.") };
    const mc::ReportCompany *company = findCompany(companies, *code);
    if (!company)
        throw Failure { 2,
            QStringLiteral("Empresa %1 não encontrada entre as empresas permitidas.").arg(*code) };

    const mc::ReportRequest request { *company,
        options.branches ? *options.branches : choice.branchesOf(*code).codes.join(QLatin1Char('\n')),
        database.connection(), options.output, options.outputFile, progress };
    options.job(request);
    progress.clear();
    // A device or FIFO may be stdout itself (/dev/stdout): its name would land inside the output.
    if (!mc::AtomicFile::isWrittenInPlace(options.outputFile))
        printLine(QFileInfo(options.outputFile).absoluteFilePath(), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    stopOnInterrupt();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    mc::RuntimeDirectory::ensure();
    mc::DriverChatter::keepOffTerminal();
    QGuiApplication app(argc, argv);
    mc::SystemMessages::usePortuguese();
    mc::SystemMessages::usePortugueseQtTexts();
    mc::FormatSettings::instance().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));

    QString error;
    bool help = false;
    const std::optional<mc::RunnerOptions> options
        = mc::RunnerOptions::parse(QGuiApplication::arguments(), &error, &help);
    if (help) {
        printLine(mc::RunnerOptions::helpText(), stdout);
        return 0;
    }
    if (!options) {
        printLine(error, stderr);
        printLine(QStringLiteral("Use --help para ver as opções."), stderr);
        return 2;
    }
    int status = 0;
    // Progress goes to the terminal only: stdout carries the result, and a pipe stays clean.
    mc::RunnerProgress progress(stderr, interrupted);
    // After an interrupt, whatever the stop raised (a silent abort, an interrupted statement) is
    // the interrupt, and says so.
    const auto fail = [&progress](const QString &message, int status) {
        progress.clear();
        if (interrupted) {
            printLine(QStringLiteral("Interrompido: nenhum arquivo foi gravado."), stderr);
            return 130;
        }
        printLine(message, stderr);
        return status;
    };
    try {
        status = run(*options, progress);
    } catch (const Failure &failure) {
        status = fail(failure.message, failure.status);
    } catch (const mc::UserError &error) {
        // The same messages the report window shows.
        status = fail(error.message(), 2);
    } catch (const mc::DatabaseError &error) {
        status = fail(error.userText(), 1);
    } catch (const std::exception &error) {
        status = fail(QString::fromUtf8(error.what()), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("movcontabil"));
    return status;
}
