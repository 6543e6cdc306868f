#pragma once

#include <QDialog>
#include <QString>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The application-wide error dialog. Translate is the handler of every error no code caught:
// a failure of the online accounting posting (its message contains "CTB_ONLINE") lists the
// inconsistencies the server records for it with the installed mc::InconsistencyListHandler (or
// shows the message when none is installed); any other error is shown with the user-facing text
// the database derives from its message, the technical message kept for the clipboard.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *owner);

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

    // The raw message of the last error shown in the dialog.
    QString sMensagemTecnica;

    // The application's exception handler. Never throws: when its own statements fail, the
    // dialog shows the original message instead.
    void Translate(QObject *Sender, const std::exception &E);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void translatePostingError(const QString &message);
    // Shows userText with technicalMessage behind it, modally.
    void showMessage(const QString &userText, const QString &technicalMessage);
    // The database's user-facing text for message; null when the database gives none.
    static QString userFacingText(const QString &message);
};

// The shared instance, created at library start-up and destroyed by LibExit.
extern TF_Erro *F_Erro;
