#pragma once

#include <exception>

namespace mc {

// Ends the current action quietly: the guarded handler call swallows it and reports nothing.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "silent abort"; }
};

} // namespace mc
