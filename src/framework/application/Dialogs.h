#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace mc {

// Every question the library asks the user, and the beep, go through this interface so that tests
// can answer them without a screen.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button { NoButton = 0, Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };
    using Buttons = int;

    virtual ~Dialogs() = default;

    // Shows a message box; returns the button pressed (Cancel when closed otherwise).
    virtual Button message(
        Icon icon, const QString &title, const QString &text, Buttons buttons, QWidget *parent = nullptr)
        = 0;
    // A file name to save to, or an empty text when cancelled. filter as in QFileDialog; with
    // selectedFilter, the type shown first on entry and the one the user chose on return.
    virtual QString saveFileName(const QString &title, const QString &suggestedName, const QString &filter,
        QWidget *parent = nullptr, QString *selectedFilter = nullptr)
        = 0;
    // The print set-up dialog on printer; false when cancelled.
    virtual bool printSetup(QPrinter &printer, QWidget *parent = nullptr) = 0;
    virtual void beep() = 0;
};

} // namespace mc
