#pragma once

namespace mc {

// Qt keeps per-user runtime files in XDG_RUNTIME_DIR and warns on every start when the variable
// is missing (a service account, a container, a cron job). ensure() gives the process a private
// folder of its own (mode 0700, created fresh, removed when the process ends) before Qt looks.
class RuntimeDirectory {
public:
    // Call before creating the Q*Application; does nothing when the variable is set.
    static void ensure();
};

} // namespace mc
