/*
 * Looks up the report's entry point and calls it, then runs the event loop itself when the window
 * is modeless.
 */
#include "ReportCall.h"

#include "LastWindowWatcher.h"
#include "PluginLoader.h"

#include <QApplication>

namespace mc::ReportCall {

void run(const PluginLoader &plugin, const char *entryPoint, bool modal)
{
    if (modal) {
        plugin.entryPoint(entryPoint)(0, 1);
        return;
    }
    plugin.entryPoint(entryPoint)(0, 0);
    const LastWindowWatcher watcher;
    QApplication::exec();
}

} // namespace mc::ReportCall
