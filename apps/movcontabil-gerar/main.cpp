/*
 * Runs the generator from the command line: it parses and checks the arguments, writes the output
 * and prints one summary line with the time taken. The output is an ECD book, an embedded database
 * file, or a server filled from a temporary embedded file. Problems with the options are gathered
 * as text and end the run before anything is written; after that, failures travel as exceptions,
 * which the handlers in main() turn into a message on stderr and an exit code.
 */
#include "ConnectionTarget.h"
#include "DataSetGenerator.h"
#include "DatabaseError.h"
#include "DriverChatter.h"
#include "EcdBookWriter.h"
#include "EmbeddedDatabase.h"
#include "Error.h"
#include "GeneratorArguments.h"
#include "ServerCopy.h"
#include "ServerDatabase.h"
#include "SystemMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A server gets the schema when it lacks it and the data set made in a temporary embedded file.
void writeToServer(const mc::DataSetOptions &options, const mc::ConnectionTarget &target)
{
    // Must outlive the copy below: the folder and the file in it are deleted when this object goes
    // out of scope.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw mc::Error(QStringLiteral("Não foi possível criar uma pasta temporária."));
    const QString file = folder.filePath(QStringLiteral("dados.db"));
    // Generated before the server is contacted, so a failure here leaves the server untouched.
    mc::DataSetGenerator(options).write(file);
    const QString connection = QStringLiteral("movcontabil-gerar");
    try {
        // The handle lives only inside the try block. Qt wants no handle left when a connection is
        // removed, and both removeDatabase() calls run after this one is gone.
        QSqlDatabase db = target.openServer(connection);
        mc::ServerDatabase::install(db);
        mc::ServerCopy::copyEmbedded(file, db);
    } catch (...) {
        QSqlDatabase::removeDatabase(connection);
        throw;
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

// Generates a database for tests and benchmarks: an embedded file, or the same data on a server.
// Exit codes: 0 done, 1 the generation failed, 2 bad arguments.
int main(int argc, char **argv)
{
    mc::DriverChatter::keepOffTerminal();
    QCoreApplication app(argc, argv);
    mc::SystemMessages::usePortuguese();
    mc::SystemMessages::usePortugueseQtTexts();
    const mc::GeneratorArguments arguments = mc::GeneratorArguments::parse(app.arguments());
    if (arguments.helpRequested()) {
        std::fputs(mc::GeneratorArguments::usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Filled in from the shared options even when no book was asked for; only --ecd makes use of
    // it.
    mc::EcdBookOptions book;
    book.accounts = arguments.options().accounts;
    book.lines = arguments.options().lines;
    book.seed = arguments.options().seed;
    // Year 0 stands for "not given", so --ano 0 also means last year: with a clock in 2025 the
    // book is for 2024.
    book.year
        = arguments.year() != 0 ? arguments.year() : mc::EmbeddedDatabase::serverNow().date().year() - 1;
    QString problem = arguments.error();
    // A parse error is reported first; the options are checked only when parsing succeeded, and
    // only by the writer that will use them.
    if (problem.isEmpty())
        problem = arguments.ecdBook() ? mc::EcdBookWriter::checkOptions(book)
                                      : mc::DataSetGenerator::checkOptions(arguments.options());
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "movcontabil-gerar: %s\nUse --help para ver as opções.\n",
            problem.toLocal8Bit().constData());
        return 2;
    }
    QElapsedTimer timer;
    // Started before the output is written, so the time printed for a server includes the
    // temporary file and the copy.
    timer.start();
    mc::ConnectionTarget target;
    try {
        // Has its own handler because a malformed destination counts as a bad argument (exit code
        // 2), not as a failed generation (1).
        target = mc::ConnectionTarget::parse(arguments.outputPath());
    } catch (const mc::Error &error) {
        std::fprintf(stderr, "movcontabil-gerar: %s\n", error.message().toLocal8Bit().constData());
        return 2;
    }
    try {
        if (arguments.ecdBook()) {
            // The book goes to the path as typed; target plays no part in this branch.
            mc::EcdBookWriter(book).write(arguments.outputPath());
            // The size is read back from the finished file, in units of 1024 * 1024 bytes: 5242880
            // bytes print as 5.0 MB.
            std::printf("Gerado %s: livro ECD de %d, %d contas, %lld partidas, %.1f MB em %.1f s\n",
                arguments.outputPath().toLocal8Bit().constData(), book.year, book.accounts,
                static_cast<long long>(book.lines),
                double(QFileInfo(arguments.outputPath()).size()) / (1024.0 * 1024.0),
                double(timer.elapsed()) / 1000.0);
            return 0;
        }
        mc::DataSetGenerator generator(arguments.options());
        if (target.isServer())
            writeToServer(arguments.options(), target);
        else
            generator.write(arguments.outputPath());
    } catch (const mc::DatabaseError &error) {
        // Database failures carry a separate text for the user, so they are not printed through
        // message() like the others.
        std::fprintf(stderr, "movcontabil-gerar: %s\n", error.userText().toLocal8Bit().constData());
        return 1;
    } catch (const mc::Error &error) {
        std::fprintf(stderr, "movcontabil-gerar: %s\n", error.message().toLocal8Bit().constData());
        return 1;
    }
    const mc::DataSetOptions &options = arguments.options();
    if (target.isServer()) {
        // No size here: the temporary file is already gone and the data is on the server.
        std::printf("Gerado em %s: %d contas, %lld linhas, %d filiais, %d meses em %.1f s\n",
            target.displayText().toLocal8Bit().constData(), options.accounts,
            static_cast<long long>(options.lines), options.branches, options.months,
            double(timer.elapsed()) / 1000.0);
        return 0;
    }
    std::printf("Gerado %s: %d contas, %lld linhas, %d filiais, %d meses, %.1f MB em %.1f s\n",
        arguments.outputPath().toLocal8Bit().constData(), options.accounts,
        static_cast<long long>(options.lines), options.branches, options.months,
        double(QFileInfo(arguments.outputPath()).size()) / (1024.0 * 1024.0),
        double(timer.elapsed()) / 1000.0);
    return 0;
}
