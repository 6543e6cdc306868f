#pragma once

namespace mc {

// The C library's texts for system errors ("No space left on device"), which Qt's error strings
// repeat, follow the process's LC_MESSAGES, English under the C locale of a service or a CI
// machine. Our programs speak Portuguese whatever the environment says.
class SystemMessages {
public:
    // Call after the Q*Application exists (it sets the locale from the environment). Does nothing
    // when the Brazilian Portuguese locale is not installed.
    static void usePortuguese();
};

} // namespace mc
