/*
 * Builds the parameter window that report forms derive from, and runs, previews, prints and
 * exports their reports. The constructor creates the controls and records default click handlers;
 * FormCreate copies the handlers of B_Visualiza and B_Imprime and connects those buttons, so it
 * must run after a derived constructor has bound its own. A click on either goes through
 * guardedClick, which leaves the edited field, takes the run guard and publishes a progress window
 * in m_progress. Preview, printReport and the exports reach that window through withProgress, or
 * open their own outside a run. A cancel travels up as mc::SilentAbort.
 */
#include "C_Print_Form5.h"

#include "Application.h"
#include "DesktopFileLauncher.h"
#include "EnterNavigation.h"
#include "OverwriteQuestion.h"
#include "ProgressWindow.h"
#include "Report.h"
#include "SilentAbort.h"
#include "SpreadsheetExport.h"
#include "TranslationDispatcher.h"
#include "U_Preview.h"
#include "U_RelatorioExportar.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPrinter>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcPrintForm, "mc.output.printform")

const QColor kNavy(0, 0, 128);

// The pointer is not owning. QPointer turns null when the dispatcher is destroyed, so a window
// created later finds none instead of a dangling address. Being a function-local static, it is
// built on first use and does not depend on the initialization order of other files.
QPointer<mc::TranslationDispatcher> &defaultDispatcherRef()
{
    static QPointer<mc::TranslationDispatcher> dispatcher;
    return dispatcher;
}

// Returned by reference so that setFileLauncher can assign through it. It is a plain, non-owning
// pointer: an installed launcher must live until another one, or null, replaces it.
mc::FileLauncher *&fileLauncherRef()
{
    static mc::FileLauncher *launcher = nullptr;
    return launcher;
}

// The choice is made again on every call, so a launcher installed while windows are open applies
// to them too, and installing null brings the desktop one back.
mc::FileLauncher &fileLauncher()
{
    static mc::DesktopFileLauncher desktop;
    mc::FileLauncher *installed = fileLauncherRef();
    return installed ? *installed : desktop;
}

const QString kExported = QStringLiteral("Relatório exportado com sucesso");

QFrame *whitePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    // Without this flag a plain QFrame does not fill itself with its palette's Window colour, and
    // the white set below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *owner)
    : QDialog(owner)
    , siLang_F_Print_Form5(this)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(481, 199);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = whitePanel(QStringLiteral("Panel_ToolBar"), this);
    // The 37 pixels hold the 5-pixel strip, ToolBar1 and the 3-pixel bevel. That leaves 29 for
    // ToolBar1, just enough for buttons 26 high, so these heights must be changed together.
    Panel_ToolBar->setFixedHeight(37);
    auto *toolBarLayout = new QVBoxLayout(Panel_ToolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    Panel_TopToolBar = whitePanel(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);
    toolBarLayout->addWidget(Panel_TopToolBar);

    ToolBar1 = new QFrame(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // addToolBarButton adds to ToolBar1's layout, so this layout has to exist before the first
    // button is made. The buttons then stand in the order of the calls below.
    auto *buttons = new QHBoxLayout(ToolBar1);
    buttons->setContentsMargins(2, 0, 2, 0);
    buttons->setSpacing(2);
    B_Visualiza = addToolBarButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
        QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = addToolBarButton(
        QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    B_Exportar = addToolBarButton(
        QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"), QStringLiteral("Exportar"));
    B_Envia = addToolBarButton(
        QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"));
    B_Sair = addToolBarButton(
        QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    B_Exportar->hide();
    B_Envia->hide();
    ToolButton1 = new QFrame(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFrameShape(QFrame::VLine);
    ToolButton1->setFrameShadow(QFrame::Sunken);
    buttons->addWidget(ToolButton1);
    buttons->addStretch(1);
    toolBarLayout->addWidget(ToolBar1, 1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setLineWidth(1);
    Bevel_Panel->setMidLineWidth(1);
    Bevel_Panel->setFixedHeight(3);
    toolBarLayout->addWidget(Bevel_Panel);
    layout->addWidget(Panel_ToolBar);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentArea"));
    layout->addWidget(m_content, 1);

    installTranslations();
    // Translations are applied by object name, so this comes after the base controls have been
    // created and named. Items that cannot be applied are only logged; the window still opens.
    const QStringList missing = siLang_F_Print_Form5.apply();
    for (const QString &item : missing)
        qCWarning(lcPrintForm) << "translation item without a control or property:" << item;

    // The lambdas call virtual methods when the button is clicked, not now, so an override in a
    // derived window runs even though its constructor has not started yet. A later bindClick for
    // the same button replaces these entries.
    bindClick(B_Visualiza, [this](QObject *sender) { B_VisualizaClick(sender); });
    bindClick(B_Imprime, [this](QObject *sender) { B_ImprimeClick(sender); });
    bindClick(B_Sair, [this](QObject *sender) { B_SairClick(sender); });
    // These three look their binding up at the moment of the click, so they can be bound at any
    // time; B_Exportar and B_Envia do nothing until then. B_Visualiza and B_Imprime are left out
    // because FormCreate connects them behind the run guard.
    for (QToolButton *button : { B_Sair, B_Exportar, B_Envia })
        connect(
            button, &QToolButton::clicked, this, mc::guarded(button, [this, button] { runBinding(button); }));

    // The window sees every key before the focused control, including controls a derived window
    // adds later.
    qApp->installEventFilter(this);
}

TF_Print_Form5::~TF_Print_Form5()
{
    // Done first, so that no application event reaches this filter while the window's members and
    // child controls are being destroyed.
    qApp->removeEventFilter(this);
}

QToolButton *TF_Print_Form5::addToolBarButton(
    const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // One fixed size for all captions, so a change of language does not shift the buttons.
    button->setFixedSize(65, 26);
    // Tool-bar buttons never take the focus: a click leaves it in the field being edited, and
    // Enter navigation passes over them.
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, kNavy);
    button->setPalette(palette);
    ToolBar1->layout()->addWidget(button);
    return button;
}

void TF_Print_Form5::installTranslations()
{
    // The texts of an item are in the order Portuguese, Spanish, English. Items refer to controls
    // by object name, so a name changed in the constructor must be changed here as well.
    // B_Exportar has no item here.
    mc::FormTranslator &t = siLang_F_Print_Form5;
    t.setItem(QString(), "windowTitle",
        { QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report") });
    t.setItem(QStringLiteral("B_Visualiza"), "text",
        { QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View") });
    t.setItem(QStringLiteral("B_Imprime"), "text",
        { QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print") });
    t.setItem(QStringLiteral("B_Envia"), "text",
        { QStringLiteral("&Envia"), QStringLiteral("&Envia"), QStringLiteral("&Send") });
    t.setItem(QStringLiteral("B_Sair"), "text",
        { QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit") });
    t.setItem(QStringLiteral("B_Visualiza"), "toolTip",
        { QStringLiteral("Exibir o relatório em vídeo"), QStringLiteral("Vea el informe en video"),
            QStringLiteral("View the report on video") });
    t.setItem(QStringLiteral("B_Imprime"), "toolTip",
        { QStringLiteral("Imprimir o relatório"), QStringLiteral("Imprimir el informe"),
            QStringLiteral("Print the report") });
    t.setItem(QStringLiteral("B_Envia"), "toolTip",
        { QStringLiteral("Enviar E-mail"), QStringLiteral("Enviar correo"), QStringLiteral("Send E-mail") });
    t.setItem(QStringLiteral("B_Sair"), "toolTip",
        { QStringLiteral("Fechar a janela"), QStringLiteral("Cierre la ventana"),
            QStringLiteral("Close the window") });

    // Titles and button captions of the message dialogs, in each language: a Portuguese title over
    // the Portuguese buttons Qt's translation gives.
    const struct {
        // This is the name messageText is asked for, not a text to show: the export methods look
        // up "Warning" and "Information" for their titles. Renaming a key here means renaming it
        // there.
        const char *key;
        const char *portuguese;
        const char *spanish;
        const char *english;
    } messages[] = {
        { "Warning", "Aviso", "Advertencia", "Warning" },
        { "Error", "Erro", "Error", "Error" },
        { "Information", "Informação", "Información", "Information" },
        { "Confirm", "Confirmação", "Confirmar", "Confirm" },
        { "Yes", "&Sim", "&Sí", "&Yes" },
        { "No", "&Não", "&No", "&No" },
        { "OK", "OK", "OK", "OK" },
        { "Cancel", "Cancelar", "Cancelar", "Cancel" },
        { "Abort", "&Anular", "&Abortar", "&Abort" },
        { "Retry", "&Repetir", "&Reintente", "&Retry" },
        { "Ignore", "&Ignorar", "&Pasar por alto", "&Ignore" },
        { "All", "&Todos", "&Todo", "&All" },
        { "NoToAll", "N&ão para todos", "N&o a todo", "N&o to All" },
        { "YesToAll", "Sim para &todos", "Sí &a todo", "Yes to &All" },
        { "Help", "&Ajuda", "&Ayudar", "&Help" },
    };
    for (const auto &message : messages) {
        // The table holds narrow strings with accented letters, so they are decoded explicitly as
        // UTF-8.
        t.setMessageText(QString::fromUtf8(message.key),
            { QString::fromUtf8(message.portuguese), QString::fromUtf8(message.spanish),
                QString::fromUtf8(message.english) });
    }
}

void TF_Print_Form5::setDefaultDispatcher(mc::TranslationDispatcher *dispatcher)
{
    defaultDispatcherRef() = dispatcher;
}

mc::TranslationDispatcher *TF_Print_Form5::defaultDispatcher()
{
    return defaultDispatcherRef();
}

void TF_Print_Form5::followDispatcher(mc::TranslationDispatcher *dispatcher)
{
    // The old connection goes first, so the window never listens to two dispatchers. Disconnecting
    // an empty connection, as on the first call, does nothing harmful.
    disconnect(m_languageChange);
    m_dispatcher = dispatcher;
    if (!dispatcher)
        return;
    m_languageChange = connect(dispatcher, &mc::TranslationDispatcher::activeLanguageChanged, this,
        [this](int language) { siLang_F_Print_Form5.setLanguage(language); });
    // The signal reports later changes only, so the language already active is taken over here.
    // With a null dispatcher this point is not reached and the window keeps its present language.
    siLang_F_Print_Form5.setLanguage(dispatcher->activeLanguage());
}

void TF_Print_Form5::bindClick(QAbstractButton *button, ClickHandler handler)
{
    // A second binding for the same button replaces the first. For B_Visualiza and B_Imprime a
    // change made after FormCreate has no effect on clicks, which use the copies taken there.
    m_bindings.insert(button, std::move(handler));
}

void TF_Print_Form5::runBinding(QAbstractButton *button)
{
    const auto found = m_bindings.constFind(button);
    // Covers both a button without an entry and an entry holding an empty function, which would
    // throw std::bad_function_call if it were called.
    if (found != m_bindings.constEnd() && *found)
        (*found)(button);
}

void TF_Print_Form5::FormCreate()
{
    EventoVisualizaFilho = m_bindings.value(B_Visualiza);
    EventoImprimeFilho = m_bindings.value(B_Imprime);
    // Dropping the earlier connections keeps a repeated FormCreate from running the handler twice
    // for one click.
    disconnect(m_visualizaClick);
    disconnect(m_imprimeClick);
    // The lambda reads EventoVisualizaFilho when clicked, so a derived window may still replace
    // that member after this step. The button is passed on as sender: when B_Imprime is bound to
    // the same handler as B_Visualiza, the sender is what tells printer from screen.
    m_visualizaClick = connect(B_Visualiza, &QToolButton::clicked, this,
        mc::guarded(B_Visualiza, [this] { guardedClick(B_Visualiza, EventoVisualizaFilho); }));
    m_imprimeClick = connect(B_Imprime, &QToolButton::clicked, this,
        mc::guarded(B_Imprime, [this] { guardedClick(B_Imprime, EventoImprimeFilho); }));
    // A dispatcher chosen earlier through followDispatcher wins; the default one only fills the
    // gap.
    if (!m_dispatcher && defaultDispatcher())
        followDispatcher(defaultDispatcher());
}

void TF_Print_Form5::FormShow() { }

void TF_Print_Form5::guardedClick(QObject *sender, const ClickHandler &handler)
{
    // The field being edited is left first, so its exit processing (validation, refreshing
    // dependent lists) runs before the report. A field that keeps the focus has refused its
    // value; the run would use that value, so it does not start.
    if (QWidget *focused = focusWidget(); focused && focused->hasFocus()) {
        // Tool-bar buttons do not take the focus, so the click has not made the field lose it yet.
        // clearFocus() delivers the focus-out event before it returns, which is why the test after
        // it can already see a field that took the focus back.
        focused->clearFocus();
        if (focused->hasFocus())
            throw mc::SilentAbort();
    }
    // The guard is taken only after the field has let go, so a refused value does not start a run.
    m_guard.run([&] {
        mc::ProgressWindow progress(this);
        m_progress = &progress;
        // Declared after progress, so it is destroyed before it: m_progress is null again before
        // the window it points to goes away, also when the handler throws.
        const auto forget = qScopeGuard([this] { m_progress = nullptr; });
        progress.setPhase(QStringLiteral("Consultando o banco de dados..."));
        progress.run([&] { handler(sender); });
    });
}

void TF_Print_Form5::withProgress(const std::function<void(mc::ProgressWindow &)> &step)
{
    // Inside a run of B_Visualiza or B_Imprime its window goes on; elsewhere one of its own.
    std::optional<mc::ProgressWindow> own;
    // Within a run, own stays empty and the step only changes the phase of the window already
    // there; for example, Preview called from a click handler replaces the database phase with the
    // page count. Otherwise own holds a new window, which is destroyed when this method returns or
    // throws.
    mc::ProgressWindow &progress = m_progress ? *m_progress : own.emplace(this);
    progress.run([&] { step(progress); });
}

// Empty on purpose of use: overrides call it first and then run their report.
void TF_Print_Form5::B_VisualizaClick(QObject *) { }

// Does nothing by itself. A derived window overrides it, or binds B_Imprime to another handler
// before FormCreate.
void TF_Print_Form5::B_ImprimeClick(QObject *) { }

void TF_Print_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject *)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject *)
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    // A confirmed choice stays in the printer for the next set-up; nothing else reads it.
    static_cast<void>(mc::Application::instance().dialogs().printSetup(*m_printer, this));
}

void TF_Print_Form5::attachPrintDialog(mc::Report &report)
{
    // The hook stays in the report after this call and may run when the window is already gone.
    // The QPointer is null by then, where a captured this would dangle.
    const QPointer<QWidget> parent(this);
    report.setPrintDialogHook([parent](QPrinter &printer) {
        return mc::Application::instance().dialogs().printSetup(printer, parent);
    });
}

void TF_Print_Form5::Preview(QObject *, mc::Report &report)
{
    attachPrintDialog(report);
    // The pages are made before the preview opens, so a cancel leaves no half-filled preview.
    std::shared_ptr<const mc::ReportDocument> document;
    withProgress([&](mc::ProgressWindow &progress) {
        progress.setPhase(QStringLiteral("Gerando o relatório: página %1"));
        progress.watch(report);
        // Progress is checked on both sides of generate(), so a cancel before the first page or
        // after the last one counts too. It leaves as an exception, past the code below that
        // creates the preview.
        progress.checkpoint();
        document = report.generate();
        progress.checkpoint();
        progress.finish();
    });
    TF_Preview *F_Preview = nullptr;
    mc::Application::instance().createForm(F_Preview);
    // Takes over the form createForm has stored in the pointer and deletes it on every way out,
    // including an exception from Execute.
    const std::unique_ptr<TF_Preview> release(F_Preview);
    // The preview is modal. When Preview was called from a click handler, the run guard therefore
    // stays held, and BotaoClicado() true, until the preview is closed.
    F_Preview->Execute(report, std::move(document));
}

void TF_Print_Form5::printReport(mc::Report &report)
{
    attachPrintDialog(report);
    withProgress([&](mc::ProgressWindow &progress) {
        progress.setPhase(QStringLiteral("Gerando o relatório: página %1"));
        progress.watch(report);
        progress.checkpoint();
        const std::shared_ptr<const mc::ReportDocument> document = report.generate();
        progress.checkpoint();
        // The print set-up dialog comes first and alone; the sending shows again once it is slow.
        if (report.showPrintDialog())
            progress.finish();
        // The page count is known here because the pages were made first; it is passed for the
        // total, while the current page changes as the job goes on.
        progress.setPhase(QStringLiteral("Imprimindo: página %1 de %2"), document->pageCount());
        progress.watch(report);
        // Sends the document generated above and names the printer explicitly, so this method does
        // not set the report's device type itself.
        report.output(*document, mc::DeviceType::Printer);
        progress.finish();
    });
}

bool TF_Print_Form5::FormKeyPress(QWidget *active)
{
    // For any other outcome the key is not swallowed and goes on to the control.
    if (mc::EnterNavigation::apply(active, this) != mc::EnterNavigation::Action::NextControl)
        return false;
    // Follows the tab order of the window and wraps from the last control to the first. Tool-bar
    // buttons are passed over because they have no focus policy.
    focusNextChild();
    return true;
}

bool TF_Print_Form5::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application and so sees the events of all windows. A null result
    // means the event is no Enter key for this window to handle, and it goes the normal way.
    QWidget *focused = mc::EnterNavigation::enterTarget(watched, event, this);
    if (!focused)
        return QDialog::eventFilter(watched, event);
    bool swallowed = false;
    // Moving the focus can run a field's exit handlers, which may throw, and Qt does not support
    // exceptions passing through its event delivery. After a throw, swallowed is still false.
    mc::Application::instance().guard(this, [&] { swallowed = FormKeyPress(focused); });
    return swallowed;
}

void TF_Print_Form5::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer this key with reject() and close the window. Accepting the event also
    // stops it from being passed on to a parent widget.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Print_Form5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimized window is
    // restored. Centring again would undo the user's move, and FormShow would run a second time.
    if (event->spontaneous())
        return;
    // Comes after QDialog::showEvent, which itself may position the dialog relative to its parent.
    mc::WindowPlacement::centerOnScreen(this);
    mc::Application::instance().guard(this, [this] { FormShow(); });
}

void TF_Print_Form5::setFileLauncher(mc::FileLauncher *launcher)
{
    fileLauncherRef() = launcher;
}

mc::Dialogs::Button TF_Print_Form5::ask(
    mc::Dialogs::Icon icon, const QString &title, const QString &text, mc::Dialogs::Buttons buttons)
{
    // An export may be called on a window that was never shown; the message then belongs to
    // whichever window is active, if there is one.
    QWidget *parent = isVisible() ? this : QApplication::activeWindow();
    return mc::Application::instance().dialogs().message(icon, title, text, buttons, parent);
}

bool TF_Print_Form5::mayWrite(const QString &caminho)
{
    return mc::OverwriteQuestion::allows(caminho, siLang_F_Print_Form5.messageText(QStringLiteral("Warning")),
        isVisible() ? this : QApplication::activeWindow());
}

void TF_Print_Form5::exportar_excel(mc::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas)
{
    if (!mayWrite(caminho))
        return;
    {
        // The question about replacing the file is already answered, so it appears with the normal
        // cursor. The surrounding block ends the wait cursor before the success message; an
        // exception ends it as well and skips that message.
        const mc::WaitCursor wait;
        withProgress([&](mc::ProgressWindow &progress) {
            progress.setPhase(QStringLiteral("Gravando a planilha: linha %1"));
            mc::SpreadsheetExport::write(Q_Registro, caminho, NumeroTotalColunas, progress.control());
            progress.finish();
        });
    }
    ask(mc::Dialogs::Icon::Information, siLang_F_Print_Form5.messageText(QStringLiteral("Information")),
        kExported, mc::Dialogs::Ok);
}

void TF_Print_Form5::exportar_excel2(mc::Query &Q_Registro, const QString &caminho)
{
    try {
        // XLS is a member and lives on between exports, so the file name is set anew each time.
        XLS.setFileName(caminho);
        withProgress([&](mc::ProgressWindow &progress) {
            progress.setPhase(QStringLiteral("Gravando a planilha: linha %1"));
            XLS.write(Q_Registro, progress.control());
            progress.finish();
        });
        const mc::Dialogs::Button answer
            = ask(mc::Dialogs::Icon::Question, QStringLiteral(".:: Processo Concluído ::."),
                QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"),
                mc::Dialogs::Yes | mc::Dialogs::No);
        if (answer == mc::Dialogs::Yes)
            abrir_planilha(XLS.fileName());
    } catch (const mc::SilentAbort &) {
        // Cancelled by the user: no file, nothing to say.
    } catch (const std::exception &error) {
        // The message box shows the same text for every failure; the actual cause is found only in
        // this log entry.
        qCWarning(lcPrintForm) << "spreadsheet export to" << caminho << "failed:" << error.what();
        ask(mc::Dialogs::Icon::Information, siLang_F_Print_Form5.messageText(QStringLiteral("Information")),
            QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office "
                           "ou OpenOffice."),
            mc::Dialogs::Ok);
    }
}

void TF_Print_Form5::abrir_planilha(const QString &fileName)
{
    bool launched = false;
    try {
        mc::FileLauncher &launcher = fileLauncher();
        // The order matters: a missing file starts nothing, and the spreadsheet program is tried
        // only after the default application has reported failure. An exception from either leaves
        // launched false, so it ends in the same warning.
        launched = QFileInfo(fileName).isFile()
            && (launcher.openWithDefaultApplication(fileName) || launcher.openInSpreadsheetProgram(fileName));
    } catch (const std::exception &error) {
        qCWarning(lcPrintForm) << "opening" << fileName << "failed:" << error.what();
    }
    // The warning also says where the file is, so the user can open it by other means.
    if (!launched)
        ask(mc::Dialogs::Icon::Warning, QStringLiteral(".:: Advertência ::."),
            QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum "
                           "destes softwares estão instalado!")
                + QStringLiteral("\n\nO arquivo foi gravado em:\n")
                + QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()),
            mc::Dialogs::Ok);
}

void TF_Print_Form5::exportar_pdf(mc::Report &ppRelatorio, const QString &caminho)
{
    if (!mayWrite(caminho))
        return;
    // These settings change the caller's report and are not put back. They come after mayWrite, so
    // answering No leaves the report as it was.
    ppRelatorio.setDevice(mc::DeviceType::PdfFile);
    ppRelatorio.setOutputFileName(caminho);
    ppRelatorio.setShowPrintDialog(false);
    withProgress([&](mc::ProgressWindow &progress) {
        progress.setPhase(QStringLiteral("Gravando o PDF: página %1"));
        progress.watch(ppRelatorio);
        ppRelatorio.print();
        progress.finish();
    });
    ask(mc::Dialogs::Icon::Information, siLang_F_Print_Form5.messageText(QStringLiteral("Information")),
        kExported, mc::Dialogs::Ok);
}

void TF_Print_Form5::exportar_relatorio(
    mc::Query &Q_Registro, mc::Report &ppRelatorio, int NumeroTotalColunas)
{
    TF_RelatorioExportar *F_RelatorioExportar = nullptr;
    mc::Application::instance().createForm(F_RelatorioExportar);
    const std::unique_ptr<TF_RelatorioExportar> release(F_RelatorioExportar);
    // The dialog keeps plain pointers to the caller's objects, which is enough because exec()
    // returns only when it is closed. They are set after createForm, so the dialog's constructor
    // cannot use them.
    F_RelatorioExportar->Q_Registro = &Q_Registro;
    F_RelatorioExportar->ppRelatorio = &ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->exec();
}
