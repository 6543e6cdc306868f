/*
 * Keeps one handler for the whole process, reached by all the methods through installed().
 */
#include "InconsistencyListHandler.h"

#include <utility>

namespace mc {

namespace {

InconsistencyListHandler::Handler &installed()
{
    // Created on first use, so install() works even during static initialisation.
    static InconsistencyListHandler::Handler handler;
    return handler;
}

} // namespace

void InconsistencyListHandler::install(Handler handler)
{
    installed() = std::move(handler);
}

void InconsistencyListHandler::clear()
{
    installed() = nullptr;
}

bool InconsistencyListHandler::isInstalled()
{
    return static_cast<bool>(installed());
}

void InconsistencyListHandler::show()
{
    // Calling an empty std::function throws std::bad_function_call.
    installed()();
}

} // namespace mc
