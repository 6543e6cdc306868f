#pragma once

#include "Dialogs.h"

namespace mc {

// The real dialogs: Qt's message box, file dialog and print dialog.
class QtDialogs : public Dialogs {
public:
    Button message(Icon icon, const QString &title, const QString &text, Buttons buttons,
        QWidget *parent = nullptr) override;
    QString saveFileName(const QString &title, const QString &suggestedName, const QString &filter,
        QWidget *parent = nullptr, QString *selectedFilter = nullptr) override;
    bool printSetup(QPrinter &printer, QWidget *parent = nullptr) override;
    void beep() override;
};

} // namespace mc
