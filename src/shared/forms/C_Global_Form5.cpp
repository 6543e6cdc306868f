/*
 * Builds the frame the library's windows share: a white strip holding a thin gap, the tool bar and
 * a sunken line, and below it a client layout that takes the remaining height. Descendant
 * constructors run after this one, so they can add buttons and controls at once. The window is
 * placed when the program shows it, not when it is built.
 */
#include "C_Global_Form5.h"

#include "WindowPlacement.h"

#include <QFrame>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The three heights depend on each other: 37 - 5 - 3 leaves 29 pixels for the tool bar, enough for
// a button 26 high. A taller button needs a taller strip.
constexpr int toolBarHeight = 37;
constexpr int topStripHeight = 5;
constexpr int bevelHeight = 3;
const QSize buttonSize(70, 26);

QFrame *whitePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    // A plain frame paints no background of its own; without this the white set below would not
    // show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

QFont toolBarFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setBold(true);
    return font;
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette palette = this->palette();
    // Child widgets without a colour of their own inherit this white, so a descendant with labels
    // on a light area must set another, as TF_Single_Form5 does.
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(toolBarHeight);
    auto *barLayout = new QVBoxLayout(Panel_ToolBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);

    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(topStripHeight);
    barLayout->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 0px; }"));
    // The stretch gives the tool bar whatever the two fixed heights around it leave.
    barLayout->addWidget(ToolBar1, 1);

    Panel_Separator_1 = whitePanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setLineWidth(1);
    Bevel_Panel->setFixedHeight(bevelHeight);
    barLayout->addWidget(Bevel_Panel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    m_client = new QVBoxLayout;
    m_client->setContentsMargins(4, 4, 4, 4);
    // Adding the layout hands its ownership to the outer one; the stretch makes it absorb all
    // growth of the window.
    layout->addLayout(m_client, 1);
}

// Buttons appear in the order of the calls. TF_Single_Form5 adds B_Sair in its constructor, so
// that button stands before those of its descendants. The tool bar owns the button; callers keep
// the pointer only to connect or adjust it.
QToolButton *TF_Global_Form5::addToolBarButton(
    const QString &objectName, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Tool bar buttons are clicked, never focused: Tab and Enter move between the fields only.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumSize(buttonSize);
    button->setFont(toolBarFont());
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    button->setPalette(palette);
    ToolBar1->addWidget(button);
    return button;
}

void TF_Global_Form5::showEvent(QShowEvent *event)
{
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window; skipping it leaves the window where the user moved it. Hiding and showing it from
    // the program centres it again.
    if (!event->spontaneous())
        mc::WindowPlacement::centerOnScreen(this);
    QDialog::showEvent(event);
}
