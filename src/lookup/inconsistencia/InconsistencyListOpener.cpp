/*
 * Runs the inconsistency form for one posting error and hands that routine to the error dialog's
 * handler.
 */
#include "InconsistencyListOpener.h"

#include "Application.h"
#include "InconsistencyListHandler.h"
#include "Query.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QScopeGuard>

namespace mc {

void InconsistencyListOpener::open()
{
    // Set before the form is created, so that an exception on the way also clears the global
    // pointer; deleteLater() leaves the deletion to the event loop.
    auto release = qScopeGuard([] {
        if (F_ProcessarContabilizacaoInconsistencia) {
            F_ProcessarContabilizacaoInconsistencia->deleteLater();
            F_ProcessarContabilizacaoInconsistencia = nullptr;
        }
    });
    auto *list = Application::instance().createForm(F_ProcessarContabilizacaoInconsistencia);
    list->ReabrirLista();
    if (!list->Q_Inconsistencia->eof())
        list->exec();
}

void InconsistencyListOpener::install()
{
    InconsistencyListHandler::install(&InconsistencyListOpener::open);
}

} // namespace mc
