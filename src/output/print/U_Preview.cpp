/*
 * Shows a report in a modal window built around a viewer, with paging, zoom, printing, export,
 * text search and drill-down. Execute() binds the report and enters the modal loop; showing the
 * window moves the focus to the page box, whose enter handler renders the report unless the viewer
 * already has a document. From then on the viewer holds the pages and the current position:
 * buttons, menu items and filtered keys call into it, and its signals update the page box and the
 * status line. The matches of a search live in m_search and are cleared together with the viewer's
 * highlights.
 */
#include "U_Preview.h"

#include "Application.h"
#include "ExportPrompts.h"
#include "NumEdit.h"
#include "PageBoxKeys.h"
#include "PreviewExportTypes.h"
#include "ProgressWindow.h"
#include "Report.h"
#include "ReportViewer.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QColor kNavy(0, 0, 128);

// Zoom list items, in list order, and what each one sets: a zoom setting, or a percentage.
struct ZoomChoice {
    const char *caption;
    mc::ReportViewer::ZoomSetting setting;
    // Read only when setting is Percentage; the other entries carry 0.
    int percent;
};

// The first entry has to stay the page width, because FormShow() selects index 0 to match the
// viewer's starting zoom. The captions have to differ from each other, as AdrockComboBox1Change()
// finds the entry by its text and stops at the first match.
const ZoomChoice kZoomChoices[] = {
    { "Largura da Página", mc::ReportViewer::ZoomSetting::PageWidth, 0 },
    { "Página Inteira", mc::ReportViewer::ZoomSetting::WholePage, 0 },
    { "Tamanho Normal", mc::ReportViewer::ZoomSetting::Percentage, 100 },
    { "10%", mc::ReportViewer::ZoomSetting::Percentage, 10 },
    { "25%", mc::ReportViewer::ZoomSetting::Percentage, 25 },
    { "50%", mc::ReportViewer::ZoomSetting::Percentage, 50 },
    { "75%", mc::ReportViewer::ZoomSetting::Percentage, 75 },
    { "100%", mc::ReportViewer::ZoomSetting::Percentage, 100 },
    { "150%", mc::ReportViewer::ZoomSetting::Percentage, 150 },
};

void setTitleStyle(QLabel *label)
{
    // The palette is copied, changed and set back, so the label keeps its other colours.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kNavy);
    label->setPalette(palette);
}

QFrame *loweredPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

QToolButton *toolBarButton(
    const QString &name, const QString &caption, const QString &hint, const QIcon &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(65, 50);
    // Also keeps the button out of the tab order, so Tab moves between the input controls; the
    // mouse and the caption's & letter still reach it.
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, kNavy);
    button->setPalette(palette);
    return button;
}

} // namespace

TF_Preview::TF_Preview(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    // Replaces the dialog's flags as a whole, which makes it an ordinary window with minimize and
    // maximize buttons; a flag left out of this list is gone.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    // The window opens maximized, so this is the size it takes when the user restores it.
    resize(979, 692);
    setWindowState(windowState() | Qt::WindowMaximized);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Each build method creates the member that the following addWidget() takes, so the call has
    // to come first. The order of the addWidget() calls is the order on screen from top to bottom:
    // tool bar, viewer, search bar, status line.
    buildToolBar();
    layout->addWidget(ToolBar1);

    ppViewer1 = new mc::ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomSetting(mc::ReportViewer::ZoomSetting::PageWidth);
    // The stretch of 1 gives the viewer the spare height; the bars around it have none.
    layout->addWidget(ppViewer1, 1);

    buildSearchBar();
    layout->addWidget(PanelBusca);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto *statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    QPalette statusPalette = L_Status->palette();
    statusPalette.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(statusPalette);
    statusLayout->addWidget(L_Status, 1);
    L_Busca = new QLabel(Panel1);
    L_Busca->setObjectName(QStringLiteral("L_Busca"));
    L_Busca->setFont(statusFont);
    L_Busca->setPalette(statusPalette);
    L_Busca->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusLayout->addWidget(L_Busca);
    layout->addWidget(Panel1);

    buildPopupMenu();

    // Connected only after all the build steps, because connect() needs the senders to exist;
    // before that these members point to no widget yet.
    connect(SpeedButton3, &QToolButton::clicked, this, mc::guarded(this, [this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, mc::guarded(this, [this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, mc::guarded(this, [this] { SpeedButton5Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, mc::guarded(this, [this] { SpeedButton6Click(); }));
    connect(B_Imprime, &QToolButton::clicked, this, mc::guarded(this, [this] { B_ImprimeClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, mc::guarded(this, [this] { B_SairClick(); }));
    connect(B_Exportar, &QToolButton::clicked, this, mc::guarded(this, [this] { B_ExportarClick(); }));
    connect(B_Localizar, &QToolButton::clicked, this, mc::guarded(this, [this] { Localizar1Click(); }));
    connect(NumEdit1, &TNumEdit::entered, this, mc::guarded(NumEdit1, [this] { NumEdit1Enter(); }));
    connect(NumEdit1, &TNumEdit::exited, this, mc::guarded(NumEdit1, [this] { NumEdit1Exit(); }));
    // activated is also sent when the user picks the entry already shown, so picking it again
    // applies that zoom anew.
    connect(AdrockComboBox1, &QComboBox::activated, this,
        mc::guarded(AdrockComboBox1, [this] { AdrockComboBox1Change(); }));
    connect(ppViewer1, &mc::ReportViewer::pageChanged, this, [this](int page) { ppViewer1PageChange(page); });
    connect(ppViewer1, &mc::ReportViewer::statusChanged, this,
        [this](const QString &status) { ppViewer1StatusChange(status); });
    connect(ppViewer1, &mc::ReportViewer::drillDownRequested, this, [this](const mc::DrillKey &key) {
        mc::Application::instance().guard(ppViewer1, [&] { ppViewer1DrillDown(key); });
    });
    // Both boxes share eventFilter(), which tells them apart by the watched pointer. Without the
    // filters, Enter in the search box would not search and the page box would lose its paging and
    // scrolling keys.
    NumEdit1->installEventFilter(this);
    E_Busca->installEventFilter(this);
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::buildToolBar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setStyleSheet(QStringLiteral("QFrame#ToolBar1 { border-bottom: 1px solid palette(mid); }"));
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);

    B_Sair = toolBarButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
        QStringLiteral("Fechar a janela"), style()->standardIcon(QStyle::SP_DialogCloseButton), ToolBar1);
    // fromTheme() takes the desktop theme's icon and falls back to the style's own where the theme
    // has none of that name.
    B_Imprime = toolBarButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
        QStringLiteral("Imprimir o relatório"),
        QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)),
        ToolBar1);
    B_Exportar = toolBarButton(QStringLiteral("B_Exportar"), QStringLiteral("&Exportar..."),
        QStringLiteral("Exportar o relatório para PDF, planilha ou CSV (Ctrl+E)"),
        QIcon::fromTheme(
            QStringLiteral("document-save-as"), style()->standardIcon(QStyle::SP_DialogSaveButton)),
        ToolBar1);
    B_Localizar = toolBarButton(QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
        QStringLiteral("Localizar um texto no relatório (Ctrl+F)"),
        QIcon::fromTheme(
            QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)),
        ToolBar1);
    // toolBarButton() set the width to 65, which these longer bold captions can exceed. The larger
    // of the two widths wins: a hint of 82 widens the button to 82, a hint of 60 leaves it at 65.
    for (QToolButton *button : { B_Exportar, B_Localizar })
        button->setFixedWidth(std::max(button->width(), button->sizeHint().width()));
    ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);
    bar->addWidget(B_Sair);
    bar->addWidget(B_Imprime);
    bar->addWidget(B_Exportar);
    bar->addWidget(B_Localizar);
    bar->addWidget(ToolButton7);

    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(4);

    // Has to exist before the addPageButton() calls below, which use it as the parent of the
    // buttons.
    Panel2 = loweredPanel(QStringLiteral("Panel2"), Panel4);
    auto *paging = new QVBoxLayout(Panel2);
    paging->setContentsMargins(4, 1, 4, 2);
    paging->setSpacing(1);
    Label2 = new QLabel(QStringLiteral("Paginação"), Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    setTitleStyle(Label2);
    paging->addWidget(Label2);
    auto *pageRow = new QHBoxLayout;
    pageRow->setSpacing(1);
    SpeedButton3 = addPageButton(
        QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward);
    SpeedButton4 = addPageButton(
        QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPointSize(10);
    NumEdit1->setFont(pageFont);
    NumEdit1->setFixedWidth(70);
    // A number to show until the viewer reports its first page through pageChanged.
    NumEdit1->setValue(1);
    SpeedButton5 = addPageButton(
        QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    SpeedButton6 = addPageButton(
        QStringLiteral("SpeedButton6"), QStringLiteral("Última página"), QStyle::SP_MediaSkipForward);
    pageRow->addWidget(SpeedButton3);
    pageRow->addWidget(SpeedButton4);
    pageRow->addWidget(NumEdit1);
    pageRow->addWidget(SpeedButton5);
    pageRow->addWidget(SpeedButton6);
    paging->addLayout(pageRow);
    groups->addWidget(Panel2);

    Panel3 = loweredPanel(QStringLiteral("Panel3"), Panel4);
    auto *zoom = new QVBoxLayout(Panel3);
    zoom->setContentsMargins(4, 1, 4, 2);
    zoom->setSpacing(1);
    Label3 = new QLabel(QStringLiteral("Zoom"), Panel3);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    setTitleStyle(Label3);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    // Without free typing, currentText() is one of the captions added below, which the lookup in
    // AdrockComboBox1Change() relies on.
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    for (const ZoomChoice &choice : kZoomChoices)
        AdrockComboBox1->addItem(QString::fromUtf8(choice.caption));
    zoom->addWidget(Label3);
    zoom->addWidget(AdrockComboBox1);
    groups->addWidget(Panel3);

    bar->addWidget(Panel4);
    // Takes the spare width, so the buttons and groups stay together at the left.
    bar->addStretch(1);
}

QToolButton *TF_Preview::addPageButton(const QString &name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(Panel2);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Like the page box's neighbours in any tool bar: clicking them leaves the focus where it is.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void TF_Preview::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Makes a menu item that is also an action of the window. Its shortcut is then found in two
    // places: Qt runs it for the window, and isMenuShortcut() looks it up in the menu to keep the
    // page box from claiming the key.
    const auto item = [this](const QString &name, const QString &caption, const QKeySequence &shortcut) {
        QAction *action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        // Added to the window as well, so the shortcut works while the menu is closed.
        addAction(action);
        return action;
    };
    const auto separator = [this](const QString &name) {
        QAction *action = PopupMenu1->addSeparator();
        action->setObjectName(name);
        return action;
    };
    // The items of an amount, shown only when the menu opens on one.
    DetalharValor1 = PopupMenu1->addAction(QStringLiteral("Detalhar valor"));
    DetalharValor1->setObjectName(QStringLiteral("DetalharValor1"));
    LocalizarValor1 = PopupMenu1->addAction(QStringLiteral("Localizar..."));
    LocalizarValor1->setObjectName(QStringLiteral("LocalizarValor1"));
    // Shown beside the item; the window's own Ctrl+F action runs it.
    LocalizarValor1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Kept to the widget and not added to the window, so that it does not compete with Localizar1
    // for Ctrl+F. With two active window shortcuts on the same keys Qt finds them ambiguous and
    // triggers neither.
    LocalizarValor1->setShortcutContext(Qt::WidgetShortcut);
    N0 = separator(QStringLiteral("N0"));
    for (QAction *action : { DetalharValor1, LocalizarValor1, N0 })
        action->setVisible(false);
    Imprime1
        = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    Exportar1 = item(
        QStringLiteral("Exportar1"), QStringLiteral("Exportar..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    N1 = separator(QStringLiteral("N1"));
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
        QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    N3 = separator(QStringLiteral("N3"));
    // Esc closes the preview through this shortcut; while the focus is in E_Busca, eventFilter()
    // claims the key for the search bar instead.
    Sair1 = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));

    connect(Imprime1, &QAction::triggered, this, mc::guarded(Imprime1, [this] { Imprime1Click(); }));
    connect(Exportar1, &QAction::triggered, this, mc::guarded(Exportar1, [this] { Exportar1Click(); }));
    connect(DetalharValor1, &QAction::triggered, this,
        mc::guarded(DetalharValor1, [this] { DetalharValor1Click(); }));
    connect(LocalizarValor1, &QAction::triggered, this,
        mc::guarded(LocalizarValor1, [this] { Localizar1Click(); }));
    connect(
        Irparapgina1, &QAction::triggered, this, mc::guarded(Irparapgina1, [this] { Irparapgina1Click(); }));
    connect(Zoom1, &QAction::triggered, this, mc::guarded(Zoom1, [this] { Zoom1Click(); }));
    connect(Sair1, &QAction::triggered, this, mc::guarded(Sair1, [this] { Sair1Click(); }));

    // Qt then sends a signal instead of opening a menu by itself, which leaves PopupMenu1Popup()
    // the time to choose the visible items. The position arrives in this window's coordinates, so
    // amountAt() has to map it to the viewer.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &position) { PopupMenu1Popup(position); });
}

// For actions that have a shortcut but no place in PopupMenu1. The addAction() call ties the
// action to the window; being only its child would not make the shortcut work.
QAction *TF_Preview::windowAction(const QString &name, const QKeySequence &shortcut)
{
    auto *action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void TF_Preview::buildSearchBar()
{
    PanelBusca = new QFrame(this);
    PanelBusca->setObjectName(QStringLiteral("PanelBusca"));
    PanelBusca->setStyleSheet(QStringLiteral("QFrame#PanelBusca { border-top: 1px solid palette(mid); }"));
    auto *bar = new QHBoxLayout(PanelBusca);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(4);
    LabelBusca = new QLabel(QStringLiteral("Localizar:"), PanelBusca);
    LabelBusca->setObjectName(QStringLiteral("LabelBusca"));
    setTitleStyle(LabelBusca);
    E_Busca = new QLineEdit(PanelBusca);
    E_Busca->setObjectName(QStringLiteral("E_Busca"));
    E_Busca->setPlaceholderText(QStringLiteral("Texto a localizar no relatório"));
    E_Busca->setToolTip(QStringLiteral("Maiúsculas, minúsculas e acentos não fazem diferença"));
    E_Busca->setFixedWidth(260);
    LabelBusca->setBuddy(E_Busca);
    const auto button = [this](const QString &name, const QString &caption, const QString &hint,
                            QStyle::StandardPixmap icon) {
        auto *result = new QToolButton(PanelBusca);
        result->setObjectName(name);
        result->setText(caption);
        result->setToolTip(hint);
        result->setIcon(style()->standardIcon(icon));
        result->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        result->setAutoRaise(true);
        // The focus stays in the text box, where Enter and Esc work.
        result->setFocusPolicy(Qt::NoFocus);
        return result;
    };
    B_BuscaAnterior = button(QStringLiteral("B_BuscaAnterior"), QStringLiteral("Anterior"),
        QStringLiteral("Ocorrência anterior (Shift+F3)"), QStyle::SP_ArrowUp);
    B_BuscaProxima = button(QStringLiteral("B_BuscaProxima"), QStringLiteral("Próxima"),
        QStringLiteral("Próxima ocorrência (F3)"), QStyle::SP_ArrowDown);
    B_BuscaFechar = button(QStringLiteral("B_BuscaFechar"), QString(), QStringLiteral("Fechar a busca (Esc)"),
        QStyle::SP_DialogCloseButton);
    bar->addWidget(LabelBusca);
    bar->addWidget(E_Busca);
    bar->addWidget(B_BuscaAnterior);
    bar->addWidget(B_BuscaProxima);
    bar->addStretch(1);
    bar->addWidget(B_BuscaFechar);
    // Hidden explicitly, or it would appear along with the window. findInReport() reads this state
    // to tell whether the bar is open.
    PanelBusca->hide();

    Localizar1 = windowAction(QStringLiteral("Localizar1"), QKeySequence(Qt::CTRL | Qt::Key_F));
    LocalizarProxima1 = windowAction(QStringLiteral("LocalizarProxima1"), QKeySequence(Qt::Key_F3));
    LocalizarAnterior1
        = windowAction(QStringLiteral("LocalizarAnterior1"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(Localizar1, &QAction::triggered, this, mc::guarded(Localizar1, [this] { Localizar1Click(); }));
    connect(LocalizarProxima1, &QAction::triggered, this,
        mc::guarded(LocalizarProxima1, [this] { LocalizarProxima1Click(); }));
    connect(LocalizarAnterior1, &QAction::triggered, this,
        mc::guarded(LocalizarAnterior1, [this] { LocalizarAnterior1Click(); }));
    connect(B_BuscaProxima, &QToolButton::clicked, this,
        mc::guarded(B_BuscaProxima, [this] { LocalizarProxima1Click(); }));
    connect(B_BuscaAnterior, &QToolButton::clicked, this,
        mc::guarded(B_BuscaAnterior, [this] { LocalizarAnterior1Click(); }));
    connect(B_BuscaFechar, &QToolButton::clicked, this,
        mc::guarded(B_BuscaFechar, [this] { B_BuscaFecharClick(); }));
    // textEdited is sent for the user's typing only, not for setText(). A text set by code would
    // keep the old marks until the next findInReport(), which compares the texts itself.
    connect(E_Busca, &QLineEdit::textEdited, this, mc::guarded(E_Busca, [this] { E_BuscaChange(); }));
}

void TF_Preview::bindReport(mc::Report &report)
{
    // Only the address is handed over, and the handlers get it back through ppViewer1->report(),
    // so the report has to live as long as the window works with it.
    ppViewer1->setReport(&report);
}

// Hands over no document, so NumEdit1Enter() renders the report once the window is up, if the
// viewer has none by then. Returns when the window is closed.
void TF_Preview::Execute(mc::Report &report)
{
    bindReport(report);
    exec();
}

void TF_Preview::Execute(mc::Report &report, std::shared_ptr<const mc::ReportDocument> document)
{
    bindReport(report);
    // Set before exec(), so the page box finds the pages when it takes the focus and skips
    // rendering.
    ppViewer1->setDocument(std::move(document));
    exec();
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running FormShow() for those would put the zoom list back to its first entry and
    // move the focus while the user is working.
    if (!event->spontaneous())
        mc::Application::instance().guard(this, [this] { FormShow(); });
}

void TF_Preview::FormShow()
{
    // Cleared at each showing, so a window executed again checks anew whether it has to render.
    // This comes before the setFocus() below, whose enter handler tests the flag.
    m_executed = false;
    // Matches the viewer's initial page-width zoom; a programmatic choice runs no zoom handler.
    AdrockComboBox1->setCurrentIndex(0);
    // The page box is the first control to take the focus; taking it renders the report.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::SpeedButton3Click()
{
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click()
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click()
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click()
{
    ppViewer1->lastPage();
}

void TF_Preview::B_ImprimeClick()
{
    mc::ProgressWindow progress(this);
    // The page count is the total of the bar: with 12 pages, page 3 reads "página 3 de 12" and
    // sets the bar to 3 * 1000 / 12 = 250 thousandths.
    progress.setPhase(QStringLiteral("Imprimindo: página %1 de %2"), ppViewer1->pageCount());
    // Links the report's page signal to the progress window and lets "Cancelar" stop the report.
    // It has to be in place before run() starts the printing.
    if (mc::Report *report = ppViewer1->report())
        progress.watch(*report);
    // An exception after a cancel leaves run() as SilentAbort and passes out of this method to the
    // guarded() wrapper around the click.
    progress.run([this] { ppViewer1->print(); });
}

void TF_Preview::B_SairClick()
{
    close();
}

void TF_Preview::B_ExportarClick()
{
    mc::Report *report = ppViewer1->report();
    const mc::ReportDocument *pages = ppViewer1->document();
    // The PDF needs both: the report does the writing and the document supplies the pages. Before
    // anything is rendered there is nothing to export.
    if (!report || !pages)
        return;
    using Types = mc::PreviewExportTypes;
    SaveDialog1.title = QStringLiteral("Exportar o relatório");
    // The spreadsheet and CSV types are written from m_rows, not from the pages, so the filter is
    // told whether there are any rows.
    SaveDialog1.filter = Types::filter(!m_rows.isEmpty());
    // SaveDialog1 is a member and remembers the type chosen, so PDF is preselected only as long as
    // no type has been set.
    if (SaveDialog1.selectedFilter.isEmpty())
        SaveDialog1.selectedFilter = Types::typeFilter(Types::FileType::Pdf);
    if (!SaveDialog1.execute(this))
        return;
    // The name checked, written and opened from here on is target.fileName, not the dialog's.
    // Mixing the two could ask about one file and write another.
    const Types::Target target = Types::target(SaveDialog1.fileName, SaveDialog1.selectedFilter);
    if (!mc::ExportPrompts::mayReplace(target.fileName, QStringLiteral("Aviso"), this))
        return;
    mc::ProgressWindow progress(this);
    // The lambda captures by reference, which works because run() calls it before returning, while
    // the locals still exist.
    progress.run([&] {
        switch (target.type) {
        case Types::FileType::Pdf:
            // setPhase() sets the count back to 0, so it comes before the writer's first progress
            // call.
            progress.setPhase(QStringLiteral("Gravando o PDF: página %1 de %2"), pages->pageCount());
            progress.watch(*report);
            report->writePdf(*pages, target.fileName);
            break;
        case Types::FileType::Workbook:
            // Without a total the bar only shows activity. Until the first row is reported the
            // label reads "Gravando a planilha..." instead of "linha 0".
            progress.setPhase(QStringLiteral("Gravando a planilha: linha %1"));
            m_rows.writeWorkbook(target.fileName, progress.control());
            break;
        case Types::FileType::Csv:
            progress.setPhase(QStringLiteral("Gravando o CSV: linha %1"));
            m_rows.writeCsv(target.fileName, progress.control());
            break;
        }
        // Hides the progress window here, because progress itself lives until the end of the
        // method and would otherwise still stand during the question below.
        progress.finish();
    });
    // Reached only when the writing ended without an exception; a failure, or a cancel that
    // stopped the writer, leaves run() by throwing and skips the question.
    mc::ExportPrompts::offerToOpen(target.fileName, this);
}

void TF_Preview::Imprime1Click()
{
    // click() does nothing on a disabled button, so the button's enabled state also governs the
    // menu item and its shortcut.
    B_Imprime->click();
}

void TF_Preview::Exportar1Click()
{
    B_Exportar->click();
}

// Maps a point of this window to the viewport, then to the page, then to the index of an amount.
// Gives -1 outside the viewport and where pagePointAt() finds no point on a page.
int TF_Preview::amountAt(const QPoint &position) const
{
    const QPoint inViewport = ppViewer1->viewport()->mapFrom(this, position);
    // A click on the tool bar also gets here: at y 20, with the viewport starting at y 60, it maps
    // to -40 and is outside the rectangle.
    if (!ppViewer1->viewport()->rect().contains(inViewport))
        return -1;
    const std::optional<QPointF> point = ppViewer1->pagePointAt(inViewport);
    return point ? ppViewer1->drillCells().at(*point) : -1;
}

void TF_Preview::PopupMenu1Popup(const QPoint &position)
{
    m_menuCell = amountAt(position);
    const bool onAmount = m_menuCell >= 0;
    const mc::Report *report = ppViewer1->report();
    // Drilling down also needs a report that supports it, while searching works from any amount.
    // The separator follows the search item, so it is not shown with nothing above it.
    DetalharValor1->setVisible(onAmount && report && report->canDrillDown());
    LocalizarValor1->setVisible(onAmount);
    N0->setVisible(onAmount);
    if (onAmount)
        ppViewer1->selectCell(m_menuCell);
    // popup() returns at once, before the user has picked an item, which is why the cell is kept
    // in m_menuCell rather than in a local variable.
    PopupMenu1->popup(mapToGlobal(position));
}

void TF_Preview::DetalharValor1Click()
{
    const auto &cells = ppViewer1->drillCells().cells();
    // The index was taken when the menu opened: it is -1 away from an amount, and it is checked
    // against the cells the viewer has now.
    if (m_menuCell < 0 || m_menuCell >= static_cast<int>(cells.size()))
        return;
    ppViewer1DrillDown(cells[static_cast<std::size_t>(m_menuCell)].key);
}

void TF_Preview::Irparapgina1Click()
{
    // Only moves the focus; the jump is made by NumEdit1Exit(), when the typed page is confirmed
    // by key or the box is left.
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click()
{
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Sair1Click()
{
    B_Sair->click();
}

void TF_Preview::NumEdit1Enter()
{
    // The page box takes the focus many times during one showing, and only the first time may lead
    // to rendering.
    if (m_executed)
        return;
    if (!ppViewer1->document()) {
        const mc::WaitCursor wait;
        ppViewer1->renderReport();
    }
    // Set last: if renderReport() throws, the flag stays false and the next entry into the box
    // tries again.
    m_executed = true;
}

void TF_Preview::NumEdit1Exit()
{
    // Whole pages only; a pasted fraction is cut, a huge number means the last page.
    const double value = std::trunc(NumEdit1->value());
    // The value is limited before the cast, since converting a double outside the range of int is
    // undefined. A typed 2.7 gives page 2, and 1e12 gives 2147483647.
    const double limit = std::numeric_limits<int>::max();
    ppViewer1->gotoPage(static_cast<int>(std::clamp(value, -limit, limit)));
}

void TF_Preview::scrollToBottom()
{
    // The scroll bar's maximum is the scrolling range less the client height already.
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    vertical->setValue(vertical->maximum());
}

// Runs the paging and scrolling keys of the page box. The result tells eventFilter() whether the
// key is used up; after false the box handles it as typing.
bool TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    using Action = mc::PageBoxKeys::Action;
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    switch (mc::PageBoxKeys::action(key, modifiers)) {
    case Action::None:
        return false;
    case Action::GoToTypedPage:
        // Dealt with here: the box's own rules would refuse Enter with a beep.
        NumEdit1Exit();
        break;
    case Action::PageUp:
        // Scrolls up within the page, and only from its top turns to the page before, shown from
        // its bottom so that reading goes on without a gap. With a single step of 20, a position
        // of 150 goes to 0, as setValue() keeps to the range; the next press turns the page.
        if (vertical->value() == 0) {
            ppViewer1->priorPage();
            // Comes after the page turn, because the maximum has to be read for the page now
            // shown.
            scrollToBottom();
        } else {
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        }
        break;
    case Action::PageDown:
        // The mirror of PageUp: the next page starts at its top. A page that fits whole has a
        // maximum of 0, so the first press already turns it.
        if (vertical->value() >= vertical->maximum()) {
            ppViewer1->nextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        break;
    case Action::LastPage:
        ppViewer1->lastPage();
        break;
    case Action::ScrollToBottom:
        scrollToBottom();
        break;
    case Action::FirstPage:
        ppViewer1->firstPage();
        break;
    case Action::ScrollToTop:
        vertical->setValue(0);
        break;
    case Action::ScrollLeft:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Action::ScrollUp:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Action::ScrollRight:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Action::ScrollDown:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    }
    return true;
}

void TF_Preview::AdrockComboBox1Change()
{
    const QString text = AdrockComboBox1->currentText();
    for (const ZoomChoice &choice : kZoomChoices) {
        if (text != QString::fromUtf8(choice.caption))
            continue;
        // The two kinds go through different setters: "75%" calls setZoomPercentage(75), "Página
        // Inteira" calls setZoomSetting(WholePage).
        if (choice.setting == mc::ReportViewer::ZoomSetting::Percentage)
            ppViewer1->setZoomPercentage(choice.percent);
        else
            ppViewer1->setZoomSetting(choice.setting);
        break;
    }
    // Gives the focus back to the page box, so the arrow and paging keys move the report again
    // instead of changing the zoom list.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1PageChange(int page)
{
    NumEdit1->setValue(page);
}

void TF_Preview::ppViewer1StatusChange(const QString &status)
{
    L_Status->setText(status);
}

// Shared by the viewer's own request and the menu item "Detalhar valor", so both open the same
// detail for a key.
void TF_Preview::ppViewer1DrillDown(const mc::DrillKey &key)
{
    if (const mc::Report *report = ppViewer1->report())
        report->drillDown(key);
}

void TF_Preview::Localizar1Click()
{
    // Shown before the focus moves, so the text box can take it at once. The old text is selected,
    // and typing replaces it.
    PanelBusca->show();
    E_Busca->setFocus(Qt::ShortcutFocusReason);
    E_Busca->selectAll();
}

void TF_Preview::LocalizarProxima1Click()
{
    findInReport(true);
}

void TF_Preview::LocalizarAnterior1Click()
{
    findInReport(false);
}

void TF_Preview::B_BuscaFecharClick()
{
    // The text in E_Busca stays, so opening the bar again offers the last one. The matches, the
    // marks and the count go together, as none of them means anything without the others.
    PanelBusca->hide();
    m_search.clear();
    ppViewer1->clearHighlights();
    L_Busca->clear();
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::E_BuscaChange()
{
    // The marks and the count belong to the text searched, no longer the one typed.
    m_search.clear();
    ppViewer1->clearHighlights();
    L_Busca->clear();
}

// One path for F3, Shift+F3, the two buttons and Enter in the text box. It searches anew only when
// needed and otherwise steps through the matches already found.
void TF_Preview::findInReport(bool forward)
{
    // isHidden() tells of the bar's own state, not of whether the window is visible. With the bar
    // closed or no text typed, the key opens the bar instead of searching.
    if (PanelBusca->isHidden() || E_Busca->text().isEmpty()) {
        Localizar1Click();
        return;
    }
    const mc::ReportDocument *document = ppViewer1->document();
    if (!document)
        return;
    // The texts can be equal although no search stands, for instance after the bar was closed and
    // opened again; the empty status text covers that case.
    if (m_search.text() != E_Busca->text() || m_search.statusText().isEmpty()) {
        const mc::WaitCursor wait;
        // The viewer counts pages from 1 and the search from 0, so page 5 is passed as 4. The
        // max() turns the -1 of a viewer without a current page into 0.
        m_search.find(*document, E_Busca->text(), std::max(0, ppViewer1->currentPage() - 1));
        // A new search going backward first finds as a forward one does, then takes one step back.
        if (!forward)
            m_search.previous();
    } else if (forward) {
        m_search.next();
    } else {
        m_search.previous();
    }
    showMatch();
}

void TF_Preview::showMatch()
{
    // Set before the test for a match, so a search that found nothing still shows its status.
    L_Busca->setText(m_search.statusText());
    const mc::TextMatch *match = m_search.currentMatch();
    if (!match) {
        ppViewer1->clearHighlights();
        return;
    }
    std::vector<QRectF> areas;
    // An index into areas, not into matches(). With matches on pages 0, 2, 2 and 2 and the third
    // one current, areas gets three entries and current becomes 1.
    int current = -1;
    for (const mc::TextMatch &other : m_search.matches()) {
        if (other.page != match->page)
            continue;
        // Compared by address, so currentMatch() has to point into the same list that matches()
        // returns; a copy would leave current at -1.
        if (&other == match)
            current = static_cast<int>(areas.size());
        areas.push_back(other.area);
    }
    // showArea() takes the page counted from 1, setHighlights() below takes it from 0: a match on
    // page 2 is passed as 3 and as 2.
    ppViewer1->showArea(match->page + 1, match->area);
    ppViewer1->setHighlights(match->page, std::move(areas), current);
}

bool TF_Preview::isMenuShortcut(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    // Hidden items count as well, so the Ctrl+F of LocalizarValor1 is matched even when the menu
    // was not opened on an amount.
    for (const QAction *action : PopupMenu1->actions()) {
        // Separators and "Detalhar valor" have no shortcut and are skipped.
        if (!action->shortcut().isEmpty() && action->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return true;
    }
    return false;
}

// Handles the keys of the two text boxes before the boxes see them. For a key that could be a
// shortcut Qt first sends ShortcutOverride: if it is accepted, the key then arrives as an ordinary
// KeyPress; if not, a matching shortcut runs instead.
bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == E_Busca
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        // Key_Return is the main key and Key_Enter the one on the keypad. The keypad adds a
        // modifier of its own, so only Shift is tested below, to search backward.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (event->type() == QEvent::ShortcutOverride) {
            // Esc closes the search bar here, not the window.
            if (escape)
                event->accept();
            // Lets the line edit claim its own keys, so Ctrl+Z stays undo in the search box,
            // unlike in the page box.
            return false;
        }
        if (escape)
            mc::Application::instance().guard(E_Busca, [this] { B_BuscaFecharClick(); });
        else if (enter)
            mc::Application::instance().guard(
                E_Busca, [this, key] { findInReport(!key->modifiers().testFlag(Qt::ShiftModifier)); });
        // Uses the key up. An Esc passed on would reach QDialog, which closes the window on it.
        return escape || enter;
    }
    if (watched != NumEdit1)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The line edit would claim Ctrl+Z (undo) and others for itself; the window's menu
        // shortcuts win, and the event stays unaccepted so the shortcut runs.
        if (isMenuShortcut(*static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Starts as false, so a key whose handler brings no result still goes to the box.
        bool handled = false;
        mc::Application::instance().guard(
            NumEdit1, [&] { handled = NumEdit1KeyDown(key->key(), key->modifiers()); });
        return handled;
    }
    return QDialog::eventFilter(watched, event);
}
