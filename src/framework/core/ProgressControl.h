#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

namespace mc {

// How whoever starts a long operation (a workbook or CSV written row by row) watches and stops
// it. The operation calls step() with the units done so far; step() hands them to progress and
// ends the operation with mc::SilentAbort once cancel is set, so the operation's own clean-up
// (a temporary file removed) runs as for any error. An empty control watches nothing and never
// stops.
struct ProgressControl {
    std::function<void(qint64 done)> progress;
    const std::atomic_bool *cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    void step(qint64 done) const;
};

} // namespace mc
