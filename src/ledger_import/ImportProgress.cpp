/*
 * Gives each phase its Portuguese caption and, at each progress step, looks at the cancel flag
 * before the callback, so a stopped import throws instead of reporting.
 */
#include "ImportProgress.h"

namespace mc {

QString importPhaseCaption(ImportPhase phase)
{
    switch (phase) {
    case ImportPhase::Replacing:
        return QStringLiteral("Substituindo o período já importado");
    case ImportPhase::Reading:
        return QStringLiteral("Lendo e gravando os lançamentos");
    case ImportPhase::Writing:
        return QStringLiteral("Gravando saldos e índices");
    }
    // Reached only with a value outside the enumerators.
    return QString();
}

void ImportProgress::advance(ImportPhase phase, qint64 done, qint64 total) const
{
    if (isCancelled())
        throw ImportCancelled();
    if (report)
        report(phase, done, total);
}

} // namespace mc
