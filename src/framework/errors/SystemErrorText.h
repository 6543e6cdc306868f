#pragma once

#include <QString>

namespace mc {

// The cause of a failed system call (an errno value) as the user reads it, in Portuguese and
// ending with a full stop: "não há espaço livre no disco."
QString systemErrorText(int errorNumber);

} // namespace mc
