#pragma once

#include "C_Print_Form5.h"
#include "TrialBalanceReport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TNumEdit;

namespace mc {
class CompanyBranchControls;
}

// "Balancete de Verificação": the window in which the user sets up the trial balance: company,
// branches, the period from month/year to month/year and the printing options.
class TF_RelBalanceteVerificacao : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RelBalanceteVerificacao(QWidget *owner = nullptr);

    // The report run of both tool bar buttons: B_Visualiza shows the report, any other sender
    // prints it.
    void B_VisualizaClick(QObject *sender) override;

    // The values of the controls, as the run reads them.
    mc::TrialBalanceOptions options() const;
    mc::TrialBalanceReport &report() { return m_report; }

    QComboBox *cbEmpresa = nullptr;
    QPlainTextEdit *MemoFilial = nullptr;
    QToolButton *b_filial = nullptr;
    TNumEdit *edMesInicial = nullptr;
    TNumEdit *edAnoInicial = nullptr;
    TNumEdit *edMesFinal = nullptr;
    TNumEdit *edAnoFinal = nullptr;
    QCheckBox *chbTodosNiveis = nullptr;
    QCheckBox *chbNivel = nullptr;
    TNumEdit *edNivel = nullptr;
    QCheckBox *chbOcultarSemMovimento = nullptr;
    QCheckBox *ckbDesconsiderarEncerramentoExercicio = nullptr;
    QCheckBox *chbContaInativa = nullptr;
    QCheckBox *chbClassificacao = nullptr;
    QLineEdit *edClassificacao = nullptr;

    // The company whose branches the list holds; 0 for none.
    qint64 empresa = 0;

protected:
    void FormShow() override;

private:
    mc::TrialBalanceReport m_report;
    mc::CompanyBranchControls *m_companyBranch = nullptr;
};

extern TF_RelBalanceteVerificacao *F_RelBalanceteVerificacao;

namespace mc::report_trial_balance {
// The report's window for the program's report list: created owned by the application's hidden
// window, with F_RelBalanceteVerificacao pointing at it until it is destroyed.
TF_Print_Form5 *createWindow();
} // namespace mc::report_trial_balance
