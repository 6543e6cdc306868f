// The runner's command line, as its main() reads it: the options, then the database target.
// Properties: a bad value is refused (exit 2) with a Portuguese message that never repeats a
// password given in a server address; what is accepted holds only values in range.
#include "ConnectionTarget.h"
#include "Error.h"
#include "FuzzCheck.h"
#include "MonthlyReportUnit.h"
#include "RunnerOptions.h"

#include <QCommandLineParser>

using mc::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int form = data[0] % 3;
    const QStringList original = mc::fuzz::commandLine(data + 1, size - 1, QStringLiteral("movcontabil"));
    const QStringList arguments = mc::fuzz::withPassword(original, form);
    const bool secretTyped = original.join(QLatin1Char('\n')).contains(mc::fuzz::secret());

    QString error;
    bool help = false;
    const std::optional<mc::RunnerOptions> options = mc::RunnerOptions::parse(arguments, &error, &help);
    if (help) {
        check(!options, "ajuda pedida e opções aceitas");
        return 0;
    }
    QString message;
    if (!options) {
        message = error;
    } else {
        try {
            const mc::ConnectionTarget target = mc::ConnectionTarget::parse(options->database);
            check(secretTyped || !target.displayText().contains(mc::fuzz::secret()),
                "endereço com senha aceito", target.displayText());
            check(options->report && bool(options->job), "opções aceitas sem relatório",
                arguments.join(QLatin1Char(' ')));
            if (options->report->id == QLatin1String("mensal")) {
                // The monthly report's own values, read again as its unit reads them.
                QCommandLineParser parser;
                parser.addOptions(mc::RunnerOptions::knownOptions());
                parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
                check(parser.parse(arguments), "linha aceita que não se lê de novo",
                    arguments.join(QLatin1Char(' ')));
                QString unused;
                const std::optional<mc::MonthlyReportOptions> report
                    = mc::report_monthly::readOptions(parser, &unused);
                check(report.has_value(), "opções do relatório aceitas e depois recusadas", unused);
                check(
                    report->month >= 1 && report->month <= 12 && report->year >= 1980 && report->year <= 9999,
                    "mês ou ano fora da faixa aceito", arguments.join(QLatin1Char(' ')));
                check(!report->limitLevel || (report->level >= 1 && report->level <= 9),
                    "nível fora da faixa aceito", arguments.join(QLatin1Char(' ')));
            }
            check(!options->company || (*options->company >= 1 && *options->company <= 999999999),
                "empresa fora da faixa aceita", arguments.join(QLatin1Char(' ')));
            check(!options->outputFile.isEmpty() && !options->database.isEmpty(),
                "saída ou banco vazio aceito", arguments.join(QLatin1Char(' ')));
            return 0;
        } catch (const mc::Error &refusal) {
            message = refusal.message();
        }
    }
    // Refused: main() prints the message and exits with 2.
    check(mc::fuzz::readsAsPortuguese(message, arguments), "recusa que não está em português", message);
    check(secretTyped || !message.contains(mc::fuzz::secret()), "a mensagem repete a senha", message);
    return 0;
}
