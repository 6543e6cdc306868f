#pragma once

#include <QString>
#include <cstdint>

namespace mc {

// Loads the plug-in with dlopen and finds its three entry points, as the host program does.
class PluginLoader {
public:
    using DBSyncFn = void (*)(std::intptr_t, const char *, std::intptr_t);
    using ReportFn = void (*)(std::intptr_t, unsigned char);
    using ExitFn = void (*)();

    // Throws mc::Error naming the file or the missing entry point.
    explicit PluginLoader(const QString &path);
    // The installed plug-in (<prefix>/lib/.../movcontabil/, found from the program's own folder)
    // when there is one, else the plug-in of the build tree the program was built in.
    static QString defaultPath();
    ~PluginLoader();
    PluginLoader(const PluginLoader &) = delete;
    PluginLoader &operator=(const PluginLoader &) = delete;

    DBSyncFn DBSync = nullptr;
    ReportFn Ex_F_RelMovimentoContabilMensal = nullptr;
    ExitFn LibExit = nullptr;

private:
    void *m_handle = nullptr;
};

} // namespace mc
