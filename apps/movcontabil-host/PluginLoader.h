#pragma once

#include <QString>
#include <cstdint>

namespace mc {

// Loads the plug-in with dlopen and finds its entry points by name, as the host program does:
// DBSync, LibExit and the entry point of every report of the program's list.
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

    // A report's entry point; throws mc::Error when the plug-in does not export it.
    ReportFn entryPoint(const char *name) const;

    DBSyncFn DBSync = nullptr;
    ExitFn LibExit = nullptr;

private:
    void *find(const char *name) const;

    QString m_path;
    void *m_handle = nullptr;
};

} // namespace mc
