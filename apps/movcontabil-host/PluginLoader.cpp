#include "PluginLoader.h"

#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

namespace mc {

QString PluginLoader::defaultPath()
{
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
        + QStringLiteral(MOVCONTABIL_PLUGIN_FROM_BINDIR));
    return QFileInfo::exists(installed) ? installed : QStringLiteral(MOVCONTABIL_PLUGIN);
}

PluginLoader::PluginLoader(const QString &path)
{
    m_handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw mc::Error(QStringLiteral("Não foi possível carregar o módulo \"%1\": %2")
                            .arg(path, QString::fromLocal8Bit(dlerror())));
    auto find = [&](const char *name) {
        void *symbol = dlsym(m_handle, name);
        if (!symbol) {
            dlclose(m_handle);
            throw mc::Error(QStringLiteral("O módulo \"%1\" não exporta %2.").arg(path, QLatin1String(name)));
        }
        return symbol;
    };
    DBSync = reinterpret_cast<DBSyncFn>(find("DBSync"));
    Ex_F_RelMovimentoContabilMensal = reinterpret_cast<ReportFn>(find("Ex_F_RelMovimentoContabilMensal"));
    LibExit = reinterpret_cast<ExitFn>(find("LibExit"));
}

PluginLoader::~PluginLoader()
{
    if (m_handle)
        dlclose(m_handle);
}

} // namespace mc
