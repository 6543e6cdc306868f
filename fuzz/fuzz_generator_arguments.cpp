// The generator's command line, as its main() reads it: the arguments, the checks of the data set
// or of the ECD book, then the output target. Properties: a bad command line is refused (exit 2)
// with a Portuguese message that never repeats a password given in a server address; what is
// accepted holds only values the generators take.
#include "ConnectionTarget.h"
#include "DataSetGenerator.h"
#include "EcdBookWriter.h"
#include "Error.h"
#include "FuzzCheck.h"
#include "GeneratorArguments.h"

using mc::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int form = data[0] % 3;
    const QStringList original
        = mc::fuzz::commandLine(data + 1, size - 1, QStringLiteral("movcontabil-gerar"));
    const QStringList arguments = mc::fuzz::withPassword(original, form);
    const bool secretTyped = original.join(QLatin1Char('\n')).contains(mc::fuzz::secret());

    const mc::GeneratorArguments parsed = mc::GeneratorArguments::parse(arguments);
    if (parsed.helpRequested())
        return 0;
    mc::EcdBookOptions book;
    book.accounts = parsed.options().accounts;
    book.lines = parsed.options().lines;
    book.seed = parsed.options().seed;
    book.year = parsed.year() != 0 ? parsed.year() : 2025;
    QString message = parsed.error();
    if (message.isEmpty())
        message = parsed.ecdBook() ? mc::EcdBookWriter::checkOptions(book)
                                   : mc::DataSetGenerator::checkOptions(parsed.options());
    if (message.isEmpty()) {
        const mc::DataSetOptions &options = parsed.options();
        const QString line = arguments.join(QLatin1Char(' '));
        check(options.accounts >= 5 && options.accounts <= 1000000, "contas fora da faixa aceitas", line);
        check(options.lines == 0 || (options.lines >= 2 && options.lines <= 200000000),
            "linhas fora da faixa aceitas", line);
        if (parsed.ecdBook())
            check(book.year >= 1900 && book.year <= 9998, "ano fora da faixa aceito", line);
        else
            check(options.branches >= 0 && options.branches <= 999 && options.months >= 1
                    && options.months <= 600,
                "filiais ou meses fora da faixa aceitos", line);
        check(!parsed.outputPath().isEmpty(), "saída vazia aceita", line);
        try {
            const mc::ConnectionTarget target = mc::ConnectionTarget::parse(parsed.outputPath());
            check(secretTyped || !target.displayText().contains(mc::fuzz::secret()),
                "endereço com senha aceito", target.displayText());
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
