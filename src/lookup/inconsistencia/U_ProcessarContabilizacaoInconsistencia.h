#pragma once

#include "C_Form5.h"

#include <memory>

class QLabel;
class QTreeView;

namespace mc {
class InconsistenciaGridModel;
class Query;
class QueryRowSource;
class QueryTableModel;
class Report;
} // namespace mc

// The list of the inconsistencies the server recorded for a failed online posting, with its
// printed report. It shows the table as it was when the list was (re)opened and never changes it.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Name of the host's current company, printed after "Empresa:".
    QString sEmpresaContabil;
    // Period text, printed after "Período:".
    QString sPeriodoContabil;

    mc::Query *Q_Inconsistencia;
    QAction *ToolButton1;
    QToolButton *B_Imprime;
    QTreeView *cxGrid1;
    // The footer of cxGrid1: the row count under "Empresa".
    QLabel *cxGrid1Footer;
    mc::Report *Relatorio;

    // Closes and opens Q_Inconsistencia again and shows its rows.
    void ReabrirLista();
    // Sends the report to the printer.
    virtual void B_ImprimeClick();
    void RelatorioBeforePrint();

protected:
    void FormCreate() override;

private:
    void arrangeColumns();
    void placeFooter();

    mc::QueryTableModel *m_rows;
    mc::InconsistenciaGridModel *m_grid;
    std::unique_ptr<mc::QueryRowSource> m_pipeline;
};

// The list of the posting error being handled; null when none is.
extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
