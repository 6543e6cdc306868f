#pragma once

#include "Error.h"

#include <QtGlobal>
#include <atomic>
#include <functional>

namespace mc {

// How an import reports its progress and learns that it should stop. Both are optional; the
// callback runs on the importing thread, every few thousand lines.
struct ImportProgress {
    std::function<void(qint64 bytesRead, qint64 bytesTotal)> report;
    const std::atomic_bool *cancelled = nullptr;
};

// The user stopped the import; nothing was written.
class ImportCancelled : public Error {
public:
    ImportCancelled()
        : Error(QStringLiteral("Importação cancelada; o banco de dados não foi alterado."))
    {
    }
};

} // namespace mc
