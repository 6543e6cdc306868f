#pragma once

#include "Dialogs.h"
#include "FormTranslator.h"
#include "ReportRowExport.h"
#include "ReportWorkbook.h"
#include "RunGuard.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QFrame;
class QPrinter;
class QToolButton;

namespace mc {
class FileLauncher;
class ProgressWindow;
class Query;
class Report;
class TranslationDispatcher;
} // namespace mc

// The base of every report-parameter window: a fixed-size dialog with a white tool bar
// ("&Visualiza", "&Imprime", "&Sair"; "E&xportar" and "&Envia" hidden and unbound), Enter moving
// to the next field, a guard that lets one report run at a time, and Preview.
//
// A derived report window:
//  - places its controls in contentArea(), below the tool bar, and sets its own fixed size;
//  - overrides B_VisualizaClick(sender), calling TF_Print_Form5::B_VisualizaClick(sender) first,
//    and, to run the same handler from "&Imprime", binds it in its constructor:
//        bindClick(B_Imprime, [this](QObject *s) { B_VisualizaClick(s); });
//    The sender is the button pressed: B_Visualiza means screen (device "Screen", then
//    Preview(sender, report)), any other sender means printer (device "Printer", then print).
//    The handler may throw mc::SilentAbort at any point; the guard is released all the same;
//  - overrides FormCreate/FormShow calling the base ones first.
// The window must be created through mc::Application::createForm (or have formCreate() called
// once after construction): that step captures the bound click handlers and follows the
// translation dispatcher.
class TF_Print_Form5 : public QDialog {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject *sender)>;

    explicit TF_Print_Form5(QWidget *owner = nullptr);
    ~TF_Print_Form5() override;

    // The creation step mc::Application::createForm runs once the reference is assigned.
    void formCreate() { FormCreate(); }

    // The dispatcher that windows created from now on follow (the data module's one, set by the
    // host at start-up); not owned.
    static void setDefaultDispatcher(mc::TranslationDispatcher *dispatcher);
    static mc::TranslationDispatcher *defaultDispatcher();
    // Follows dispatcher from now on (null stops following) and takes its active language.
    void followDispatcher(mc::TranslationDispatcher *dispatcher);

    // True while a report run started from B_Visualiza or B_Imprime is in progress.
    bool BotaoClicado() const { return m_guard.isRunning(); }

    // The area below the tool bar where a derived window places its controls.
    QWidget *contentArea() const { return m_content; }

    // Makes report's pages, showing their progress, then shows them in a new preview window,
    // modally, and releases the window when it closes, also when showing failed. A cancel while
    // the pages are made ends with mc::SilentAbort and no preview. The caller has set the
    // report's device type to "Screen".
    void Preview(QObject *sender, mc::Report &report);
    // The same, with the rows the pages are made from: the preview can then export them as the
    // workbook that keeps the tree and as CSV beside the PDF of its pages.
    void Preview(QObject *sender, mc::Report &report, const mc::ReportRowExport &rows);
    // Makes report's pages and sends them to the printer (the print set-up dialog first when the
    // report asks for it), showing the progress of both. A cancel ends with mc::SilentAbort and
    // the job is dropped: the print system gets it only once its last page is done.
    void printReport(mc::Report &report);
    // Lets report's print step ask the user through the application's print set-up dialog, shown
    // over the window over (this window when null).
    void attachPrintDialog(mc::Report &report, QWidget *over = nullptr);

    // --- exports. Each one writes a temporary file beside caminho and puts it in place only when
    // complete, so a failed export leaves an existing file of that name as it was. Each shows its
    // progress (rows or pages) once it takes more than a moment; "Cancelar" ends it with no file
    // and no message (exportar_excel and exportar_pdf raise mc::SilentAbort).

    // Writes the first NumeroTotalColunas fields (all of them for 0) of every record of the open
    // query Q_Registro to the workbook caminho, each cell typed by its text, the header row going
    // with the first record (mc::SpreadsheetExport). Asks before replacing an existing file (No
    // returns quietly), shows the wait cursor meanwhile, and reports success. Errors (a count above
    // the field count, a database error, an unwritable file) restore the cursor and propagate.
    void exportar_excel(mc::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas);
    // Writes every field of every record of the open query Q_Registro to the workbook caminho
    // through XLS, replacing an existing file without asking, then offers to open it. Never
    // throws: any failure is reported with one message.
    void exportar_excel2(mc::Query &Q_Registro, const QString &caminho);
    // Writes ppRelatorio to the PDF file caminho through the report engine, asking before
    // replacing an existing file (No returns quietly), and reports success. The layout keeps
    // device "PDFFile", the file name and its print dialog switched off. Errors propagate.
    void exportar_pdf(mc::Report &ppRelatorio, const QString &caminho);
    // Shows the export dialog for Q_Registro and ppRelatorio modally and releases it when closed.
    // Both must outlive the call.
    void exportar_relatorio(mc::Query &Q_Registro, mc::Report &ppRelatorio, int NumeroTotalColunas);

    // How every print form and the preview open an exported file from now on (ExportPrompts); not
    // owned, null for the desktop's own ways (mc::DesktopFileLauncher). Tests install one that
    // opens nothing.
    static void setFileLauncher(mc::FileLauncher *launcher);

    // Published handlers; a derived window replaces them by overriding.
    virtual void B_VisualizaClick(QObject *sender);
    virtual void B_ImprimeClick(QObject *sender);
    virtual void B_SairClick(QObject *sender);
    virtual void ToolButton6Click(QObject *sender);
    // The printer set-up dialog; the choice stays with this window's printer for the next set-up.
    virtual void B_ConfiguraClick(QObject *sender);

    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QFrame *ToolBar1;
    QToolButton *B_Sair;
    QToolButton *B_Imprime;
    QToolButton *B_Visualiza;
    QFrame *Bevel_Panel;
    QToolButton *B_Envia;
    mc::FormTranslator siLang_F_Print_Form5;
    QToolButton *B_Exportar;
    QFrame *ToolButton1;
    // The workbook exportar_excel2 writes; it gathers one more empty worksheet per export.
    mc::ReportWorkbook XLS;

protected:
    // Captures the click handlers bound to B_Visualiza and B_Imprime and puts both buttons behind
    // the run guard; follows the default dispatcher unless another one is followed already.
    virtual void FormCreate();
    virtual void FormShow();
    // Enter navigation for the control that has the focus; returns true when the key is swallowed.
    bool FormKeyPress(QWidget *active);

    // Opens the file fileName for the user: the desktop's default application, else the office
    // suite's spreadsheet program, else a warning. Never throws.
    void abrir_planilha(const QString &fileName);

    // The handler a click on button runs, as the window's layout binds it. Set it before
    // FormCreate; B_Visualiza and B_Imprime are captured there.
    void bindClick(QAbstractButton *button, ClickHandler handler);

    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Esc does not close the window (only "&Sair" does), so typed parameters are not lost.
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *addToolBarButton(const QString &name, const QString &caption, const QString &hint);
    void installTranslations();
    // The click on B_Visualiza or B_Imprime: leaves the focused field first, then runs handler
    // behind the guard with a progress window ("Consultando o banco de dados..." while the
    // queries run).
    void guardedClick(QObject *sender, const ClickHandler &handler);
    // Runs step(progress) with the progress window of the run in progress, or one of its own.
    void withProgress(const std::function<void(mc::ProgressWindow &)> &step);
    // Runs the handler bound to button, if any.
    void runBinding(QAbstractButton *button);
    // True when caminho is no existing file, or the user agrees to replace it.
    bool mayWrite(const QString &caminho);
    // The window messages show over: this one, or the active window while this one is hidden.
    QWidget *messageParent();
    // A message box over messageParent().
    mc::Dialogs::Button ask(
        mc::Dialogs::Icon icon, const QString &title, const QString &text, mc::Dialogs::Buttons buttons);

    QWidget *m_content = nullptr;
    mc::RunGuard m_guard;
    // The progress window of the run in progress; null between runs.
    mc::ProgressWindow *m_progress = nullptr;
    QHash<QAbstractButton *, ClickHandler> m_bindings;
    QMetaObject::Connection m_visualizaClick;
    QMetaObject::Connection m_imprimeClick;
    QPointer<mc::TranslationDispatcher> m_dispatcher;
    QMetaObject::Connection m_languageChange;
    // PrintDialog1's printer: created on first use, because making a QPrinter asks the print
    // system for its queues.
    std::unique_ptr<QPrinter> m_printer;
};
