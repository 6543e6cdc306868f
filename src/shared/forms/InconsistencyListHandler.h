#pragma once

#include <functional>

namespace mc {

// How the error dialog lists the inconsistencies the server recorded for a failed online posting.
// The list is a window of a layer above the forms, so the library installs it at start-up and the
// error dialog reaches it through here; without a handler the error dialog shows the posting
// error as a message.
class InconsistencyListHandler {
public:
    // Shows the recorded inconsistencies; errors go on to the caller.
    using Handler = std::function<void()>;

    static void install(Handler handler);
    static void clear();
    static bool isInstalled();
    // Runs the installed handler. Call only when one is installed.
    static void show();
};

} // namespace mc
