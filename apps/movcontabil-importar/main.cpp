// Imports a company's SPED ECD ledger into the embedded database or a server. Exit statuses:
// 0 imported, 1 reading or database failure, 2 invalid ECD file or invalid arguments.
#include "ConnectionTarget.h"
#include "DatabaseError.h"
#include "DriverChatter.h"
#include "ImportArguments.h"
#include "LedgerFileError.h"
#include "LedgerImport.h"
#include "ServerLedgerImport.h"
#include "SystemMessages.h"
#include "TerminalProgress.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <cstdio>
#include <sqlite3.h>

namespace {

void printLine(const QString &text, FILE *stream)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// Opens the server under a named connection, runs the import on it and removes the connection
// whether the import worked or threw.
mc::ImportSummary importToServer(
    const QString &ecdFile, const mc::ConnectionTarget &target, const mc::ImportProgress &progress)
{
    const QString connection = QStringLiteral("movcontabil-importar");
    try {
        QSqlDatabase server = target.openServer(connection);
        const mc::ImportSummary summary = mc::ServerLedgerImport::run(ecdFile, server, progress);
        // removeDatabase() needs every handle to the connection gone, so the local one is emptied
        // first.
        server = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        return summary;
    } catch (...) {
        // Unwinding has already destroyed the handle here, so the name can go at once; the
        // exception then travels on to main()'s handlers.
        QSqlDatabase::removeDatabase(connection);
        throw;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Before SQLite's first use: without memory statistics, its allocations take no global lock.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    mc::DriverChatter::keepOffTerminal();
    QCoreApplication app(argc, argv);
    mc::SystemMessages::usePortuguese();
    mc::SystemMessages::usePortugueseQtTexts();
    const mc::ImportArguments arguments = mc::ImportArguments::parse(app.arguments());
    if (arguments.helpRequested()) {
        std::fputs(mc::ImportArguments::usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!arguments.error().isEmpty()) {
        printLine(QStringLiteral("movcontabil-importar: %1").arg(arguments.error()), stderr);
        printLine(QStringLiteral("Use --help para ver as opções."), stderr);
        return 2;
    }
    mc::ConnectionTarget target;
    try {
        // A target that cannot be parsed counts as a bad argument, status 2, and is caught here
        // before the import starts.
        target = mc::ConnectionTarget::parse(arguments.database());
    } catch (const mc::Error &error) {
        printLine(QStringLiteral("movcontabil-importar: %1").arg(error.message()), stderr);
        return 2;
    }
    // The name shown in database error messages: a server's display text, or the path as typed.
    const QString databaseName = target.isServer() ? target.displayText() : arguments.database();
    mc::TerminalProgress terminal(stderr);
    mc::ImportProgress progress;
    // Captures terminal by reference, so terminal is declared before progress and outlives it.
    progress.report = [&terminal](mc::ImportPhase phase, qint64 done, qint64 total) {
        // A total of 0 counts as 100%, which also avoids dividing by zero; 50 of 200 gives 25.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        if (phase == mc::ImportPhase::Reading)
            terminal.show(QStringLiteral("Importando: %1% (%2 de %3 MB)")
                              .arg(percent, 3)
                              .arg(done >> 20)
                              .arg(total >> 20),
                done >= total);
        else
            terminal.show(
                QStringLiteral("%1: %2%").arg(mc::importPhaseCaption(phase)).arg(percent, 3), false);
    };
    try {
        // Both imports return the same summary type, so what follows is shared between file and
        // server.
        const mc::ImportSummary summary = target.isServer()
            ? importToServer(arguments.ledgerFile(), target, progress)
            : mc::LedgerImport::run(arguments.ledgerFile(), target.filePath(), progress);
        // Cleared before printing, here and in each handler, so that the summary or message does
        // not land on the progress line when both go to one terminal.
        terminal.clear();
        printLine(summary.text(), stdout);
        return 0;
    } catch (const mc::LedgerFileError &error) {
        // Handlers are tried from top to bottom. mc::Error stays last, since placed higher it
        // would also take errors derived from it, and an invalid ledger would end with status 1
        // instead of 2.
        terminal.clear();
        printLine(QStringLiteral("movcontabil-importar: %1: %2").arg(arguments.ledgerFile(), error.message()),
            stderr);
        printLine(QStringLiteral("Nada foi importado; o banco de dados não foi alterado."), stderr);
        return 2;
    } catch (const mc::DatabaseError &error) {
        terminal.clear();
        printLine(QStringLiteral("movcontabil-importar: erro no banco de dados %1: %2")
                      .arg(databaseName, error.userText()),
            stderr);
        return 1;
    } catch (const mc::Error &error) {
        terminal.clear();
        printLine(QStringLiteral("movcontabil-importar: %1").arg(error.message()), stderr);
        return 1;
    }
}
