#pragma once

#include "FilterControls.h"
#include "SearchDialog.h"
#include "SelectionGridPlan.h"
#include "SelectionResults.h"
#include "TParametrosPesquisa.h"

#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QMenu;
class QToolButton;

namespace mc {
class SelectionGridModel;
}

// The search dialog that returns one code or a set of codes. The caller fills parametrosPesquisa
// (at least Sql) and calls Open. The rows of the statement are wrapped as a derived table, filtered
// like TF_PesquisaGlobal5, optionally restricted to active or inactive rows, and in
// multi-selection mode ticked by the user; ticks are cached edits of SEL and never reach the
// database.
//
// parametrosPesquisa is back at its defaults after every use; the typed text, the case mode and the
// lists stay as the last use left them.
class TF_PesquisaGlobal5Report : public mc::SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *owner);

    TParametrosPesquisa parametrosPesquisa;

    // On OK, a new list the caller owns: the result texts of every ticked row in the query's order
    // (or of the only row, ticked or not) in multi-selection mode, or of the current row in
    // single-selection mode. Nothing when the user cancels or when the statement cannot be shown
    // (an invalid statement, more columns than the grid holds, no leading SEL column in
    // multi-selection mode).
    std::optional<QStringList> Open();
    QString Predicado(const QString &operador, const QString &valor) const;
    // Puts parametrosPesquisa back at its defaults.
    void InicializarParametros();

protected:
    void FormShow() override;
    void gridRefreshed() override;
    // Any result but OK resets the call parameters; closing is always allowed.
    void done(int result) override;

private:
    void MontarConsulta();
    // The search: rebuilds the unfiltered statement, then filters it. At show time a single match
    // does not accept the dialog.
    void search(bool atShow);
    void B_LocalizaClick();
    void Localizar1Click();
    void Word_SearchChange();
    void cxGrid1DBTableView1DblClick();
    void changeTicks(mc::SelectionResults::TickAction action);
    std::optional<QStringList> results();
    QString ativoText(int row) const;

    QToolButton *B_Localiza;
    QWidget *Panel1;
    std::unique_ptr<mc::FilterControls> m_filter;
    QWidget *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QWidget *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    QAction *Pesquisar1;
    mc::SelectionGridModel *m_selection;
    std::optional<mc::SelectionGridPlan> m_plan;
    bool m_activeStateShown = false;
    int m_tag = 0;
};

// The shared instance; created at the library's start-up.
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
