#include "SystemMessages.h"

#include <clocale>

namespace mc {

void SystemMessages::usePortuguese()
{
    // Only the message catalogues: numbers and dates keep their own, explicit settings.
    std::setlocale(LC_MESSAGES, "pt_BR.UTF-8");
}

} // namespace mc
