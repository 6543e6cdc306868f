#pragma once

#include <QString>

class QWidget;

namespace mc {

class FileLauncher;

// The questions around an export started from a window, asked over parent through the
// application's dialogs, and the opening of the file written. The report windows' exports and the
// preview's share them.
class ExportPrompts {
public:
    // True when fileName is no existing file, or the user agrees to replace it (title over the
    // question, in the asking window's language).
    static bool mayReplace(const QString &fileName, const QString &title, QWidget *parent);
    // "Exportação concluída!": asks whether to see the file and opens it on Yes. Never throws.
    static void offerToOpen(const QString &fileName, QWidget *parent);
    // Opens the file for the user: the desktop's default application, else, for a spreadsheet, the
    // office suite's spreadsheet program; when nothing starts, a warning that says where the file
    // is, so the user can open it by other means. Never throws.
    static void open(const QString &fileName, QWidget *parent);

    // How files are opened from now on; not owned, null for the desktop's own ways
    // (mc::DesktopFileLauncher). Tests install one that opens nothing.
    static void setFileLauncher(FileLauncher *launcher);
};

} // namespace mc
