/*
 * Gives a window its way out and its Enter handling. The exit button, the menu entry and Escape
 * all end in B_SairClick, because Sair1 clicks the button instead of closing the window. Enter is
 * caught earlier, by a filter on the whole application that hands it to FormKeyPress before the
 * focused control sees it.
 */
#include "C_Form5.h"

#include "Application.h"
#include "EnterNavigation.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget *owner)
    : TF_Global_Form5(owner)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Replaces the root form's flags outright: an ordinary window instead of a dialog, with a
    // minimise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QPalette palette = this->palette();
    // The root form sets white window text, which child widgets inherit; this turns it back to
    // black.
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    B_Sair = addToolBarButton(
        QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(B_Sair, &QToolButton::clicked, this, mc::guarded(this, [this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // Added to the window as well as to the menu, so Escape works while the menu is closed.
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, mc::guarded(this, [this] { Sair1Click(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    // On the application, the filter sees events of other windows too; enterTarget narrows them
    // down to this window's focused control.
    qApp->installEventFilter(this);
}

TF_Single_Form5::~TF_Single_Form5()
{
    qApp->removeEventFilter(this);
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // click() does nothing on a disabled button, so disabling B_Sair blocks Escape too.
    B_Sair->click();
}

bool TF_Single_Form5::FormKeyPress(QWidget *active, const QKeyEvent &key)
{
    // apply() may move a grid's current cell, so it must run only once the key is known to be
    // Enter. False lets the grid or text box still receive the key.
    if (!mc::EnterNavigation::isEnter(key)
        || mc::EnterNavigation::apply(active, this) != mc::EnterNavigation::Action::NextControl)
        return false;
    focusNextPrevChild(true);
    return true;
}

bool TF_Single_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (QWidget *focused = mc::EnterNavigation::enterTarget(watched, event, this)) {
        bool swallowed = false;
        // The cast holds because enterTarget returns a control only for a key press.
        mc::Application::instance().guard(
            this, [&] { swallowed = FormKeyPress(focused, static_cast<const QKeyEvent &>(*event)); });
        return swallowed;
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

void TF_Single_Form5::keyPressEvent(QKeyEvent *event)
{
    // Escape belongs to Sair1 and Enter to FormKeyPress; the dialog's own reject and default
    // button must not act on them.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Runs after the base has centred the window, and on every show event, including the one sent
    // when a minimised window is restored, so an override must bear being repeated.
    mc::Application::instance().guard(this, [this] { FormShow(); });
}
