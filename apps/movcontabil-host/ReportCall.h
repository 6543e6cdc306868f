#pragma once

namespace mc {
class PluginLoader;
}

// The host's report call on a screen: returns once the user has closed every window the report
// opened, whether the window was modal (the call itself waits) or not (the event loop runs until
// no window is left).
namespace mc::ReportCall {

void run(const PluginLoader &plugin, const char *entryPoint, bool modal);

} // namespace mc::ReportCall
