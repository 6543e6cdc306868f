#pragma once

#include <functional>

namespace mc {

// Lets one run be in progress at a time. A run that starts while another is still on the call
// stack (a nested event loop delivered a second click) is refused with mc::SilentAbort, so it
// ends without a message. The guard is released however the run ends: normally, by a silent
// abort or by any other error, which then goes on to the caller.
class RunGuard {
public:
    bool isRunning() const { return m_running; }
    void run(const std::function<void()> &handler);

private:
    bool m_running = false;
};

} // namespace mc
