#pragma once

namespace mc {

// Shows the wait cursor for its lifetime; the previous cursor comes back however the scope ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace mc
