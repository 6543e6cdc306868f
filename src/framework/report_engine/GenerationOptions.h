#pragma once

#include <QDateTime>

#include <atomic>
#include <functional>

namespace mc {

// How a run is observed and stopped. progress is called after each finished page with the
// number of pages done so far; a set cancel flag ends the run with mc::SilentAbort at the next
// row or page. printMoment is the date and time the system variables show (now when invalid).
struct GenerationOptions {
    QDateTime printMoment;
    std::function<void(int pagesDone)> progress;
    const std::atomic_bool *cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

} // namespace mc
