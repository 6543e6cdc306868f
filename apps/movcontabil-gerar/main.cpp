#include "DataSetGenerator.h"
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
    const QString problem = arguments.error().isEmpty() ? mc::DataSetGenerator::checkOptions(arguments.options())
                                                        : arguments.error();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "movcontabil-gerar: %s\nUse --help para ver as opções.\n", problem.toLocal8Bit().constData());
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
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
