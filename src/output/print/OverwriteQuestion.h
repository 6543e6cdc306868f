#pragma once

#include <QString>

class QWidget;

namespace mc {

// The question every export of the windows asks before it replaces a file, through the
// application's dialogs.
class OverwriteQuestion {
public:
    // True when fileName names no existing file, or the user answers Yes to replacing it.
    static bool allows(const QString &fileName, const QString &title, QWidget *parent);
};

} // namespace mc
