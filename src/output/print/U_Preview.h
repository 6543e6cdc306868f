#pragma once

#include "DocumentSearch.h"
#include "DrillKey.h"
#include "ReportRowExport.h"
#include "SaveFileDialog.h"

#include <QDialog>
#include <QStyle>

#include <memory>

class QAction;
class QKeyEvent;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TNumEdit;

namespace mc {
class Report;
class ReportDocument;
class ReportViewer;
} // namespace mc

// The window a report layout is shown in on screen: the page viewer with a tool bar (close,
// print, first/previous/next/last page around a page-number box, a zoom list), a status line and
// a context menu whose shortcuts work anywhere in the window. The report is rendered into the
// viewer once, the first time the page-number box takes the focus, which it does when the
// window opens. Keys in the page-number box scroll and page through the report.
//
// Ctrl+F opens a search bar above the status line: Enter or F3 finds the typed text (without
// regard to case or accents) and goes to the next occurrence, Shift+Enter or Shift+F3 to the
// previous one, from the last back to the first and the other way round; the occurrence is marked
// on its page and "3 de 17" shows beside the status. A new text is searched from the page shown.
// Esc in the bar closes it; elsewhere Esc still closes the window. The tool bar's "Localizar"
// opens the bar as Ctrl+F does.
//
// "Exportar..." (tool bar, menu, Ctrl+E) writes the pages shown to a PDF file and, when the window
// has the rows they were made from (setRowExport), those rows to the workbook that keeps the tree
// or to a CSV file, through the writers the runner uses, with no new query: the save dialog's
// type or the name's extension chooses. It asks before replacing a file, shows its progress with
// "Cancelar" (a cancel leaves no file and the old one as it was) and offers to open the file.
//
// An amount the report can open (a drill cell) says so in a tooltip; a right click on it selects
// it and adds "Detalhar valor" (as a double click) and "Localizar..." (the search bar) above the
// menu's own items.
//
// One window per showing: TF_Print_Form5::Preview creates it, Execute shows it modally, and the
// caller releases it after Execute returns. Errors of the viewer go to the application's error
// handling; the window adds no messages of its own.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *owner = nullptr);
    ~TF_Preview() override;

    // Binds report (not owned; it must outlive the window) to the viewer and shows the window
    // modally; returns when it closes. The caller has set the report's device type to "Screen".
    void Execute(mc::Report &report);
    // The same with report's pages already made: the window shows them instead of making them.
    void Execute(mc::Report &report, std::shared_ptr<const mc::ReportDocument> document);
    // Binds report to the viewer without showing the window.
    void bindReport(mc::Report &report);
    // The rows the pages shown are made from, for the workbook and CSV exports; an empty one
    // leaves PDF alone.
    void setRowExport(const mc::ReportRowExport &rows) { m_rows = rows; }

    // The report has been rendered into the viewer during this showing.
    bool Executed() const { return m_executed; }

    mc::ReportViewer *ppViewer1;
    QFrame *Panel1;
    QLabel *L_Status;
    QFrame *ToolBar1;
    QToolButton *B_Imprime;
    QToolButton *B_Exportar;
    QToolButton *B_Localizar;
    QFrame *ToolButton7;
    QToolButton *B_Sair;
    QFrame *Panel4;
    QFrame *Panel2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton6;
    TNumEdit *NumEdit1;
    QLabel *Label2;
    QFrame *Panel3;
    QLabel *Label3;
    QMenu *PopupMenu1;
    QAction *DetalharValor1;
    QAction *LocalizarValor1;
    QAction *N0;
    QAction *Imprime1;
    QAction *Exportar1;
    QAction *N1;
    QAction *Irparapgina1;
    QAction *Zoom1;
    QAction *N3;
    QAction *Sair1;
    QComboBox *AdrockComboBox1;
    QFrame *PanelBusca;
    QLabel *LabelBusca;
    QLineEdit *E_Busca;
    QToolButton *B_BuscaAnterior;
    QToolButton *B_BuscaProxima;
    QToolButton *B_BuscaFechar;
    QLabel *L_Busca;
    QAction *Localizar1;
    QAction *LocalizarProxima1;
    QAction *LocalizarAnterior1;
    mc::SaveFileDialog SaveDialog1;

    const mc::DocumentSearch &search() const { return m_search; }

protected:
    void FormShow();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void B_ImprimeClick();
    void B_SairClick();
    void B_ExportarClick();
    void Imprime1Click();
    void Exportar1Click();
    // The context menu at position (the window's coordinates): over an amount, with its items.
    void PopupMenu1Popup(const QPoint &position);
    void DetalharValor1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    // Returns true when the key has been dealt with and must not reach the box.
    bool NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void AdrockComboBox1Change();
    void ppViewer1PageChange(int page);
    void ppViewer1StatusChange(const QString &status);
    // Opens what makes up an amount through the report's drill-down hook.
    void ppViewer1DrillDown(const mc::DrillKey &key);
    void Localizar1Click();
    void LocalizarProxima1Click();
    void LocalizarAnterior1Click();
    void B_BuscaFecharClick();
    void E_BuscaChange();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBar();
    void buildPopupMenu();
    void buildSearchBar();
    QAction *windowAction(const QString &name, const QKeySequence &shortcut);
    // Searches the box's text when it changed since the last search, else steps forward or back.
    void findInReport(bool forward);
    void showMatch();
    QToolButton *addPageButton(const QString &name, const QString &hint, QStyle::StandardPixmap icon);
    bool isMenuShortcut(const QKeyEvent &key) const;
    void scrollToBottom();
    // The drill cell of the current page at position (the window's coordinates); -1 for none.
    int amountAt(const QPoint &position) const;

    bool m_executed = false;
    mc::ReportRowExport m_rows;
    // The amount the context menu was opened on; -1 for none.
    int m_menuCell = -1;
    mc::DocumentSearch m_search;
};
