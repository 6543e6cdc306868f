#include "ReportCall.h"

#include "LastWindowWatcher.h"
#include "PluginLoader.h"

#include <QApplication>

namespace mc::ReportCall {

void run(const PluginLoader &plugin, bool modal)
{
    if (modal) {
        plugin.Ex_F_RelMovimentoContabilMensal(0, 1);
        return;
    }
    plugin.Ex_F_RelMovimentoContabilMensal(0, 0);
    const LastWindowWatcher watcher;
    QApplication::exec();
}

} // namespace mc::ReportCall
