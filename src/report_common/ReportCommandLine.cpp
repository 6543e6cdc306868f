/*
 * Defines the shared printing options and reads them into PrintingChoices, refusing contradictory
 * or out-of-range values. The parser must have been given printingOptions and have parsed the
 * command line before readPrintingChoices asks it for the same names. Reading stops at the first
 * mistake, which can leave choices partly filled, so use them only after a true result.
 */
#include "ReportCommandLine.h"

#include <QCommandLineParser>

namespace mc::ReportCommandLine {

namespace {

// The longest classification a chart holds (the server's column): a longer prefix matches nothing,
// and a very long one is more than the embedded engine's pattern matching takes.
constexpr qsizetype kClassificationMaxLength = 40;

} // namespace

QCommandLineOption valued(const char *name)
{
    // Naming a value makes the parser expect one after the option; flag names none, so its options
    // stand alone.
    return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("valor"));
}

QCommandLineOption flag(const char *name)
{
    return QCommandLineOption(QString::fromLatin1(name));
}

// The value is written even when the result is false: "abc" leaves 0, and "12" with the limits 1
// to 9 leaves 12. Test the result before using it.
bool readInt(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && *value >= low && *value <= high;
}

QList<QCommandLineOption> printingOptions()
{
    return { flag("todos-niveis"), flag("sem-todos-niveis"), valued("nivel"), valued("classificacao"),
        flag("ocultar-sem-movimento"), flag("mostrar-sem-movimento"), flag("desconsiderar-encerramento"),
        flag("contas-inativas") };
}

bool readPrintingChoices(const QCommandLineParser &parser, PrintingChoices *choices, QString *error)
{
    const auto fail = [error](const QString &message) {
        *error = message;
        return false;
    };
    if (parser.isSet(QStringLiteral("todos-niveis")) && parser.isSet(QStringLiteral("sem-todos-niveis")))
        return fail(QStringLiteral("Use --todos-niveis ou --sem-todos-niveis, não os dois."));
    choices->allLevels = !parser.isSet(QStringLiteral("sem-todos-niveis"));
    if (parser.isSet(QStringLiteral("nivel"))) {
        choices->limitLevel = true;
        if (!readInt(parser.value(QStringLiteral("nivel")), 1, 9, &choices->level))
            return fail(QStringLiteral("Nível inválido: \"%1\" (use 1 a 9).")
                            .arg(parser.value(QStringLiteral("nivel"))));
    }
    if (parser.isSet(QStringLiteral("classificacao"))) {
        choices->filterClassification = true;
        // Taken as typed, blanks included, unlike the level, which readInt trims. A prefix of 40
        // characters passes the check below, one of 41 is refused.
        choices->classification = parser.value(QStringLiteral("classificacao"));
        if (choices->classification.size() > kClassificationMaxLength)
            return fail(QStringLiteral("Classificação longa demais: %1 caracteres (use até %2).")
                            .arg(choices->classification.size())
                            .arg(kClassificationMaxLength));
    }
    if (parser.isSet(QStringLiteral("ocultar-sem-movimento"))
        && parser.isSet(QStringLiteral("mostrar-sem-movimento")))
        return fail(QStringLiteral("Use --ocultar-sem-movimento ou --mostrar-sem-movimento, não os dois."));
    choices->hideWithoutMovement = !parser.isSet(QStringLiteral("mostrar-sem-movimento"));
    // This option and the next have no opposite form, so leaving them out sets false, whatever
    // choices held before.
    choices->ignoreClosingEntries = parser.isSet(QStringLiteral("desconsiderar-encerramento"));
    choices->inactiveAccounts = parser.isSet(QStringLiteral("contas-inativas"));
    return true;
}

} // namespace mc::ReportCommandLine
