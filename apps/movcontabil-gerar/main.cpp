#include "DataSetGenerator.h"
#include "EcdBookWriter.h"
#include "EmbeddedDatabase.h"
#include "Error.h"
#include "GeneratorArguments.h"
#include "SystemMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

// Generates an embedded database file for tests and benchmarks. Exit codes: 0 done, 1 the
// generation failed, 2 bad arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    mc::SystemMessages::usePortuguese();
    const mc::GeneratorArguments arguments = mc::GeneratorArguments::parse(app.arguments());
    if (arguments.helpRequested()) {
        std::fputs(mc::GeneratorArguments::usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    mc::EcdBookOptions book;
    book.accounts = arguments.options().accounts;
    book.lines = arguments.options().lines;
    book.seed = arguments.options().seed;
    book.year = arguments.year() != 0 ? arguments.year() : mc::EmbeddedDatabase::serverNow().date().year() - 1;
    QString problem = arguments.error();
    if (problem.isEmpty())
        problem = arguments.ecdBook() ? mc::EcdBookWriter::checkOptions(book) : mc::DataSetGenerator::checkOptions(arguments.options());
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "movcontabil-gerar: %s\nUse --help para ver as opções.\n", problem.toLocal8Bit().constData());
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        if (arguments.ecdBook()) {
            mc::EcdBookWriter(book).write(arguments.outputPath());
            std::printf("Gerado %s: livro ECD de %d, %d contas, %lld partidas, %.1f MB em %.1f s\n",
                        arguments.outputPath().toLocal8Bit().constData(), book.year, book.accounts,
                        static_cast<long long>(book.lines), double(QFileInfo(arguments.outputPath()).size()) / (1024.0 * 1024.0),
                        double(timer.elapsed()) / 1000.0);
            return 0;
        }
        mc::DataSetGenerator generator(arguments.options());
        generator.write(arguments.outputPath());
    } catch (const mc::Error &error) {
        std::fprintf(stderr, "movcontabil-gerar: %s\n", error.message().toLocal8Bit().constData());
        return 1;
    }
    const mc::DataSetOptions &options = arguments.options();
    std::printf("Gerado %s: %d contas, %lld linhas, %d filiais, %d meses, %.1f MB em %.1f s\n",
                arguments.outputPath().toLocal8Bit().constData(), options.accounts,
                static_cast<long long>(options.lines), options.branches, options.months,
                double(QFileInfo(arguments.outputPath()).size()) / (1024.0 * 1024.0), double(timer.elapsed()) / 1000.0);
    return 0;
}
