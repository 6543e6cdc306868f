#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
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

} // namespace

Dialogs::Button QtDialogs::message(Icon icon, const QString &title, const QString &text, Buttons buttons,
                                   QWidget *parent)
{
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
    const std::pair<Button, QString> captions[] = {
        {Yes, QStringLiteral("&Sim")}, {No, QStringLiteral("&Não")}, {Ok, QStringLiteral("OK")},
        {Cancel, QStringLiteral("Cancelar")}};
    const std::pair<Button, QMessageBox::StandardButton> roles[] = {
        {Yes, QMessageBox::Yes}, {No, QMessageBox::No}, {Ok, QMessageBox::Ok}, {Cancel, QMessageBox::Cancel}};
    for (const auto &[button, role] : roles) {
        if (buttons & button) {
            QAbstractButton *b = box.addButton(role);
            for (const auto &[which, caption] : captions) {
                if (which == button)
                    b->setText(caption);
            }
        }
    }
    if (buttons == NoButton)
        box.addButton(QMessageBox::Ok);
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
                                QWidget *parent)
{
    return QFileDialog::getSaveFileName(parent, title, suggestedName, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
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
