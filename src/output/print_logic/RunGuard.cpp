#include "RunGuard.h"

#include "SilentAbort.h"

namespace mc {

namespace {

// Clears the running flag when the run leaves its scope, also by an exception.
class RunningFlag {
public:
    explicit RunningFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

void RunGuard::run(const std::function<void()> &handler)
{
    if (m_running)
        throw SilentAbort();
    RunningFlag running(m_running);
    handler();
}

} // namespace mc
