#pragma once

#include "C_Print_Form5.h"
#include "CompanyBranchControls.h"
#include "MonthlyReport.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

class TNumEdit;

// "Movimento Contábil - Mensal": the window in which the user sets up the monthly accounting
// movement report: company, branches, base month and year, layout and printing options.
class TF_RelMovimentoContabilMensal : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RelMovimentoContabilMensal(QWidget *owner = nullptr);

    // The report run of both tool bar buttons: B_Visualiza shows the report, any other sender
    // prints it.
    void B_VisualizaClick(QObject *sender) override;

    // The values of the controls, as the run reads them.
    mc::MonthlyReportOptions options() const;
    mc::MonthlyReport &report() { return m_report; }

    QComboBox *DBLookupComboBox1 = nullptr;
    QPlainTextEdit *MemoFilial = nullptr;
    QToolButton *b_filial = nullptr;
    TNumEdit *NumEdit4 = nullptr;
    TNumEdit *NumEdit3 = nullptr;
    QGroupBox *RdgTipo = nullptr;
    QRadioButton *RdgTipoMovimento = nullptr;
    QRadioButton *RdgTipoSaldo = nullptr;
    QCheckBox *ckbDesconsiderarEncerramentoExercicio = nullptr;
    QCheckBox *chbTodosNiveis = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CheckBox8 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QCheckBox *CheckBox6 = nullptr;
    QCheckBox *chbNaoRelacionarMesAtual = nullptr;
    QCheckBox *chbContaInativa = nullptr;

    // The company whose branches were last loaded into the branch list; 0 for none. Kept by
    // the company and branch controls.
    qint64 empresa = 0;

protected:
    void FormShow() override;

    // The company box's close-up (and exit) and the branch search button's click, as the shared
    // company and branch controls handle them for this form.
    void DBLookupComboBox1CloseUp();
    void b_filialClick();

private:
    void CheckBox1Click();
    void CheckBox8Click();

    mc::MonthlyReport m_report;
    mc::CompanyBranchControls *m_companyBranch = nullptr;
};

extern TF_RelMovimentoContabilMensal *F_RelMovimentoContabilMensal;

namespace mc::report_monthly {
// The report's window for the program's report list: created owned by the application's hidden
// window, with F_RelMovimentoContabilMensal pointing at it until it is destroyed.
TF_Print_Form5 *createWindow();
} // namespace mc::report_monthly
