/*
 * Walks the arguments once and returns the message for the first mistake, or an empty string. Both
 * public functions share check(); its mode decides whether unknown options, unwanted values and
 * missing values are reported or passed over, while a repeated option with a value is reported in
 * either mode.
 */
#include "CommandLineCheck.h"

#include <QSet>

namespace mc {

namespace {

enum class Check { Everything, RepeatsOnly };

QString check(const QStringList &arguments, const QList<QCommandLineOption> &options, Check what)
{
    const auto find = [&](const QString &name) -> const QCommandLineOption * {
        for (const QCommandLineOption &option : options) {
            if (option.names().contains(name))
                return &option;
        }
        return nullptr;
    };
    // Holds the addresses of the elements in options, so two different names of one option still
    // count as a repeat.
    QSet<const QCommandLineOption *> given;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            continue;
        // For --name=a=b the name looked up is "name" and the text shown to the user is "--name":
        // only the first equals sign separates.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0)
            name.truncate(equals);
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        const QCommandLineOption *option = find(name);
        if (!option) {
            if (what == Check::RepeatsOnly)
                continue;
            return QStringLiteral("Opção desconhecida: \"%1\".").arg(typed);
        }
        if (option->valueName().isEmpty()) {
            if (equals >= 0 && what == Check::Everything)
                return QStringLiteral("A opção \"%1\" não aceita valor.").arg(typed);
            continue;
        }
        if (given.contains(option))
            return QStringLiteral("A opção \"%1\" foi informada mais de uma vez; informe-a uma só vez.")
                .arg(typed);
        given.insert(option);
        if (equals < 0) {
            if (i + 1 >= arguments.size())
                return what == Check::Everything
                    ? QStringLiteral("Falta o valor da opção \"%1\".").arg(argument)
                    : QString();
            // The next argument is this option's value and is skipped, so a value that begins with
            // "-" is not checked as an option.
            ++i;
        }
    }
    return QString();
}

} // namespace

QString CommandLineCheck::firstProblem(const QStringList &arguments, const QList<QCommandLineOption> &options)
{
    return check(arguments, options, Check::Everything);
}

QString CommandLineCheck::repeatedOption(
    const QStringList &arguments, const QList<QCommandLineOption> &options)
{
    return check(arguments, options, Check::RepeatsOnly);
}

} // namespace mc
