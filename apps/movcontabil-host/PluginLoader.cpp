/*
 * Loads the plug-in library and looks up its functions by name. The constructor either resolves
 * them all or throws, and the library stays loaded as long as the object, so pointers taken from
 * it must not outlive it.
 */
#include "PluginLoader.h"

#include "Error.h"
#include "ProgramReports.h"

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
    : m_path(path)
{
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    m_handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw mc::Error(QStringLiteral("Não foi possível carregar o módulo \"%1\": %2")
                            .arg(path, QString::fromLocal8Bit(dlerror())));
    try {
        DBSync = reinterpret_cast<DBSyncFn>(find("DBSync"));
        LibExit = reinterpret_cast<ExitFn>(find("LibExit"));
        // The results are dropped: this only proves early that each report's entry point exists.
        for (const ReportUnit *unit : programReports())
            find(unit->entryPoint);
    } catch (...) {
        // The destructor does not run when a constructor throws.
        dlclose(m_handle);
        throw;
    }
}

void *PluginLoader::find(const char *name) const
{
    void *symbol = dlsym(m_handle, name);
    if (!symbol)
        throw mc::Error(QStringLiteral("O módulo \"%1\" não exporta %2.").arg(m_path, QLatin1String(name)));
    return symbol;
}

PluginLoader::ReportFn PluginLoader::entryPoint(const char *name) const
{
    return reinterpret_cast<ReportFn>(find(name));
}

PluginLoader::~PluginLoader()
{
    if (m_handle)
        dlclose(m_handle);
}

} // namespace mc
