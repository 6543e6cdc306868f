#pragma once

#include "Error.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>

namespace mc {

// The stages of an import, in the order they come. Replacing comes only when the book's period
// holds entries or books imported before.
enum class ImportPhase {
    Replacing, // the period imported before is removed
    Reading, // the book is checked record by record, its entries written as they come
    Writing, // the daily totals, the indexes and the openings
};

// What the import window shows beside its bar for each phase.
QString importPhaseCaption(ImportPhase phase);

// How an import reports its progress and learns that it should stop. Both are optional; the
// callback runs on the importing thread: bytes of the file while reading (every few thousand
// lines), steps of the phase otherwise. A statement that runs long is stopped by the store on its
// own when the flag is set (SQLite's progress handler, a cancel request to the server).
struct ImportProgress {
    std::function<void(ImportPhase phase, qint64 done, qint64 total)> report;
    const std::atomic_bool *cancelled = nullptr;

    bool isCancelled() const { return cancelled && cancelled->load(); }
    // Raises ImportCancelled when asked to stop; otherwise reports.
    void advance(ImportPhase phase, qint64 done, qint64 total) const;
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
