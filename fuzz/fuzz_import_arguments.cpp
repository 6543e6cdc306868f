// The importer's command line, as its main() reads it: the arguments, then the database target.
// Properties: a bad command line is refused (exit 2) with a Portuguese message that never repeats
// a password given in a server address; what is accepted names a database and one ECD file.
#include "ConnectionTarget.h"
#include "Error.h"
#include "FuzzCheck.h"
#include "ImportArguments.h"

using mc::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int form = data[0] % 3;
    const QStringList original
        = mc::fuzz::commandLine(data + 1, size - 1, QStringLiteral("movcontabil-importar"));
    const QStringList arguments = mc::fuzz::withPassword(original, form);
    const bool secretTyped = original.join(QLatin1Char('\n')).contains(mc::fuzz::secret());

    const mc::ImportArguments parsed = mc::ImportArguments::parse(arguments);
    if (parsed.helpRequested())
        return 0;
    QString message = parsed.error();
    if (message.isEmpty()) {
        check(!parsed.database().isEmpty() && !parsed.ledgerFile().isEmpty(),
            "banco ou arquivo ECD vazio aceito", arguments.join(QLatin1Char(' ')));
        check(!parsed.ledgerFile().startsWith(QLatin1Char('-')) || parsed.ledgerFile() == QLatin1String("-"),
            "opção aceita como arquivo ECD", parsed.ledgerFile());
        try {
            const mc::ConnectionTarget target = mc::ConnectionTarget::parse(parsed.database());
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
