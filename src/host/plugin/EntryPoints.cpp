// The plug-in's whole host interface: functions with C linkage (DBSync, one per report of the
// program's list, LibExit), and the start-up that runs when the host loads the library. The host
// calls a report by its entry point's name, so each report has its own function here.
#include "Library.h"

#include <QString>
#include <cstdint>

#define MOVCONTABIL_EXPORT extern "C" __attribute__((visibility("default")))

// hostConnection: the name of the host's open QSqlDatabase connection. The first and third
// arguments are ignored. Errors propagate to the host as C++ exceptions derived from
// std::exception.
MOVCONTABIL_EXPORT void DBSync(std::intptr_t, const char *hostConnection, std::intptr_t)
{
    mc::Library::dbSync(QString::fromUtf8(hostConnection ? hostConnection : ""));
}

// modal: non-zero shows the report window modally, zero shows it and returns at once.
MOVCONTABIL_EXPORT void Ex_F_RelMovimentoContabilMensal(std::intptr_t, unsigned char modal)
{
    mc::Library::openReport(__func__, modal != 0);
}

MOVCONTABIL_EXPORT void Ex_F_RelBalanceteVerificacao(std::intptr_t, unsigned char modal)
{
    mc::Library::openReport(__func__, modal != 0);
}

MOVCONTABIL_EXPORT void LibExit()
{
    mc::Library::libExit();
}

namespace {
struct LoadTime {
    LoadTime() { mc::Library::startUp(); }
};
const LoadTime loadTime;
} // namespace
