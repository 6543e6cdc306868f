#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace mc {

namespace {

QMessageBox::Icon qtIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// A message box is as wide as its text; a short text with a long title gets the title cut by the
// window manager. A spacer as wide as the title (plus room for the title bar's buttons) keeps it.
void widenForTitle(QMessageBox &box)
{
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout)
        return;
    const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) + 120;
    layout->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
        layout->rowCount(), 0, 1, layout->columnCount());
}

} // namespace

Dialogs::Button QtDialogs::message(
    Icon icon, const QString &title, const QString &text, Buttons buttons, QWidget *parent)
{
    // Standard buttons carry Qt's captions, translated into the session's language.
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
    const std::pair<Button, QMessageBox::StandardButton> roles[] = { { Yes, QMessageBox::Yes },
        { No, QMessageBox::No }, { Ok, QMessageBox::Ok }, { Cancel, QMessageBox::Cancel } };
    for (const auto &[button, role] : roles) {
        if (buttons & button)
            box.addButton(role);
    }
    if (buttons == NoButton)
        box.addButton(QMessageBox::Ok);
    widenForTitle(box);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Cancel;
    }
}

QString QtDialogs::saveFileName(const QString &title, const QString &suggestedName, const QString &filter,
    QWidget *parent, QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(
        parent, title, suggestedName, filter, selectedFilter, QFileDialog::DontConfirmOverwrite);
}

bool QtDialogs::printSetup(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::beep()
{
    QApplication::beep();
}

} // namespace mc
