#pragma once

#include "C_Global_Form5.h"

class QAction;
class QKeyEvent;
class QMenu;

// A single window with an exit button, Escape to leave (Escape clicks B_Sair, so it does whatever
// the exit button does in a descendant) and Enter to move between fields. The form sees every key
// before its controls.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *owner = nullptr);
    ~TF_Single_Form5() override;

    QToolButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;

    // The creation step the application's form creation runs once the reference is assigned.
    void formCreate() { FormCreate(); }

    // Closes the window. Descendants that replace it run this one first.
    virtual void B_SairClick();
    // Clicks B_Sair.
    void Sair1Click();

protected:
    virtual void FormCreate() { }
    virtual void FormShow() { }

    // Enter handling for the focused control active; returns true when the key is swallowed.
    bool FormKeyPress(QWidget *active, const QKeyEvent &key);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
