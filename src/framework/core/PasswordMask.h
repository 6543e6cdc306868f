#pragma once

#include <QString>

namespace mc {

// A text for a message with every password it may carry blanked out: the password of an address's
// user part ("postgresql://user:secret@host" shows as "postgresql://user:***@host") and the value of
// a "password=" or "PWD=" option. Messages that repeat what the user typed go through it, so a mistyped
// command line never puts a secret on the screen or in a log.
class PasswordMask {
public:
    static QString hidden(const QString &text);
};

} // namespace mc
