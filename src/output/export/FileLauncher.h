#pragma once

#include <QString>

namespace mc {

// Opens a finished file for the user. Both steps report only whether a program was launched;
// neither knows whether the program then showed the file.
class FileLauncher {
public:
    virtual ~FileLauncher() = default;

    // Hands fileName to the desktop's default application for its type.
    virtual bool openWithDefaultApplication(const QString &fileName) = 0;
    // Starts the office suite's spreadsheet program on fileName.
    virtual bool openInSpreadsheetProgram(const QString &fileName) = 0;
};

} // namespace mc
