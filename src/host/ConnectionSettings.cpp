/*
 * Builds the connection settings in layers: the struct's defaults, then the INI file, then the
 * environment variables, each replacing the one before.
 */
#include "ConnectionSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace mc {

QString ConnectionSettings::defaultPath()
{
    // A variable that is set but empty counts as no path here.
    const QString named = qEnvironmentVariable("MOVCONTABIL_CONEXAO");
    if (!named.isEmpty())
        return named;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/movcontabil/conexao.ini");
}

ConnectionSettings ConnectionSettings::load()
{
    ConnectionSettings settings;
    QSettings file(defaultPath(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Conexao"));
    const auto pick = [&](QString &target, const char *key, const char *variable) {
        // The current value is the fallback, so a missing key keeps the default.
        target = file.value(QLatin1String(key), target).toString();
        // Tests presence, not content: a variable set to nothing blanks the file's value.
        if (qEnvironmentVariableIsSet(variable))
            target = qEnvironmentVariable(variable);
    };
    pick(settings.driver, "driver", "MOVCONTABIL_DRIVER");
    pick(settings.server, "servidor", "MOVCONTABIL_SERVIDOR");
    pick(settings.user, "usuario", "MOVCONTABIL_USUARIO");
    pick(settings.password, "senha", "MOVCONTABIL_SENHA");
    pick(settings.rolePassword, "senha_papel", "MOVCONTABIL_SENHA_PAPEL");
    return settings;
}

} // namespace mc
