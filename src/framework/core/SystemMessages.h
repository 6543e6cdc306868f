#pragma once

namespace mc {

// The C library's texts for system errors ("No space left on device"), which Qt's error strings
// repeat, follow the process's LC_MESSAGES, English under the C locale of a service or a CI
// machine; Qt's own texts (file and database driver errors) are English unless a translation is
// installed. Our programs speak Portuguese whatever the environment says.
class SystemMessages {
public:
    // Call after the Q*Application exists (it sets the locale from the environment). Does nothing
    // when the Brazilian Portuguese locale is not installed.
    static void usePortuguese();

    // Qt's own texts in Portuguese too, for the programs without windows (the windows follow the
    // translation dispatcher instead): Debian's qtbase_pt_BR.qm, installed on the application
    // for the rest of the process. Call after the Q*Application exists; returns false when the
    // translation is not installed.
    static bool usePortugueseQtTexts();
};

} // namespace mc
