#pragma once

#include <QString>

class QWidget;

namespace mc {

// The file save dialog of a window, asked through the application's dialogs. A confirmed name
// without an extension gets defaultExtension, as the system's save dialog adds it.
class SaveFileDialog {
public:
    QString title = QStringLiteral("Salvar como");
    // Without the dot; empty adds nothing.
    QString defaultExtension;
    // As QFileDialog takes it; empty shows every file.
    QString filter;
    // One of the filter's types: the one shown first, and after a confirmation the one chosen.
    QString selectedFilter;
    // The last confirmed name; also the name suggested the next time.
    QString fileName;

    // Shows the dialog; on confirmation stores the chosen name in fileName and returns true.
    // Cancelling keeps fileName as it was.
    bool execute(QWidget *parent = nullptr);
};

} // namespace mc
