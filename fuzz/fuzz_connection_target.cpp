// The database target of every program's command line. Properties: a target is a file, an ODBC
// name without ";" or "=", or a server address without a password; anything else is refused with
// a Portuguese message; neither the message nor the target's display text repeats a password.
#include "ConnectionTarget.h"
#include "Error.h"
#include "FuzzCheck.h"

using mc::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int form = data[0] % 3;
    const QString typed = mc::fuzz::text(data + 1, size - 1);
    const QString text = mc::fuzz::withPassword(typed, form);
    const bool secretTyped = typed.contains(mc::fuzz::secret());
    try {
        const mc::ConnectionTarget target = mc::ConnectionTarget::parse(text);
        const QString shown = target.displayText();
        check(secretTyped || !shown.contains(mc::fuzz::secret()), "endereço com senha aceito", shown);
        switch (target.kind()) {
        case mc::ConnectionTarget::Kind::File:
            check(!text.trimmed().isEmpty() && target.filePath() == text, "arquivo aceito com outro nome",
                shown);
            break;
        case mc::ConnectionTarget::Kind::Odbc:
            check(shown.size() > 5 && !shown.mid(5).contains(QLatin1Char(';'))
                    && !shown.mid(5).contains(QLatin1Char('=')),
                "fonte ODBC inválida aceita", shown);
            break;
        case mc::ConnectionTarget::Kind::Postgresql:
            check(
                shown.startsWith(QLatin1String("postgresql://")), "servidor aceito com outro esquema", shown);
            break;
        }
    } catch (const mc::Error &refusal) {
        // The programs print this and exit with 2.
        check(mc::fuzz::readsAsPortuguese(refusal.message(), { text }), "recusa que não está em português",
            refusal.message());
        check(secretTyped || !refusal.message().contains(mc::fuzz::secret()), "a mensagem repete a senha",
            refusal.message());
    }
    return 0;
}
