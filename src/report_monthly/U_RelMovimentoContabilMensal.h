#pragma once

#include "C_Print_Form5.h"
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

    QComboBox *DBLookupComboBox1;
    QPlainTextEdit *MemoFilial;
    QToolButton *b_filial;
    TNumEdit *NumEdit4;
    TNumEdit *NumEdit3;
    QGroupBox *RdgTipo;
    QRadioButton *RdgTipoMovimento;
    QRadioButton *RdgTipoSaldo;
    QCheckBox *ckbDesconsiderarEncerramentoExercicio;
    QCheckBox *chbTodosNiveis;
    QGroupBox *GroupBox1;
    QCheckBox *CheckBox8;
    QLineEdit *Edit3;
    QCheckBox *CheckBox1;
    TNumEdit *NumEdit1;
    QCheckBox *CheckBox6;
    QCheckBox *chbNaoRelacionarMesAtual;
    QCheckBox *chbContaInativa;

    // The company whose branches were last loaded into the branch list; 0 for none.
    double empresa = 0;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DBLookupComboBox1CloseUp();
    void b_filialClick();
    void CheckBox1Click();
    void CheckBox8Click();
    void fillCompanyBox();
    // The company chosen in the company box; an empty one (code 0) when none is.
    mc::ReportCompany chosenCompany() const;

    mc::MonthlyReport m_report;
    std::vector<mc::ReportCompany> m_companies;
};

extern TF_RelMovimentoContabilMensal *F_RelMovimentoContabilMensal;
