#include "CommandLineCheck.h"

namespace mc {

QString CommandLineCheck::firstProblem(const QStringList &arguments, const QList<QCommandLineOption> &options)
{
    const auto find = [&](const QString &name) -> const QCommandLineOption * {
        for (const QCommandLineOption &option : options) {
            if (option.names().contains(name))
                return &option;
        }
        return nullptr;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            continue;
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0)
            name.truncate(equals);
        const QCommandLineOption *option = find(name);
        if (!option)
            return QStringLiteral("Opção desconhecida: \"%1\".")
                .arg(argument.section(QLatin1Char('='), 0, 0));
        if (option->valueName().isEmpty()) {
            if (equals >= 0)
                return QStringLiteral("A opção \"%1\" não aceita valor.")
                    .arg(argument.section(QLatin1Char('='), 0, 0));
        } else if (equals < 0) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("Falta o valor da opção \"%1\".").arg(argument);
            ++i;
        }
    }
    return QString();
}

} // namespace mc
