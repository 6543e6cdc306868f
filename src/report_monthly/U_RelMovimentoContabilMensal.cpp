/*
 * Builds the setup window of the monthly report and runs the report from it. The constructor
 * creates the controls and connects them; FormShow() then fills the company list and sets the
 * current month and year. Both tool bar buttons lead to B_VisualizaClick(), which takes one
 * snapshot of the controls through options(), executes the report with it and sends the resulting
 * layout to the preview or the printer. The same snapshot serves the drill-down and the export, so
 * later changes in the window don't affect a report already open. Company and branch handling is
 * delegated to the shared controls object.
 */
#include "U_RelMovimentoContabilMensal.h"

#include "AmountBreakdownWindow.h"
#include "Application.h"
#include "FormatSettings.h"
#include "MonthlyBreakdownKey.h"
#include "MonthlyReportExport.h"
#include "NumEdit.h"
#include "PeriodHints.h"
#include "Report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Points at the window made by createWindow() and goes back to null when that window is destroyed,
// so code using it must allow for null.
TF_RelMovimentoContabilMensal *F_RelMovimentoContabilMensal = nullptr;

namespace {

// Builds a whole-number field: no decimals, centred, limited to low..high and to maxLength
// characters. The separators come from the program's format settings, not from the widget's
// defaults.
TNumEdit *numEdit(const QString &name, int maxLength, double low, double high, QWidget *parent)
{
    auto *edit = new TNumEdit(parent);
    edit->setObjectName(name);
    edit->setDecimals(0);
    edit->setMaxLength(maxLength);
    edit->setMinValue(low);
    edit->setMaxValue(high);
    edit->setAlignment(Qt::AlignCenter);
    const mc::FormatSettings &format = mc::FormatSettings::instance();
    edit->setNumberFormat(mc::NumberFormat(format.decimalSeparator(), format.thousandSeparator()));
    return edit;
}

QCheckBox *checkBox(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

} // namespace

// Creation order matters in places: controls must exist before they are put in the tab order or
// handed to the shared company and branch controls. Month and year get no value here; FormShow()
// sets them.
TF_RelMovimentoContabilMensal::TF_RelMovimentoContabilMensal(QWidget *owner)
    : TF_Print_Form5(owner)
{
    setObjectName(QStringLiteral("F_RelMovimentoContabilMensal"));
    // This window's own caption and hint, in the dispatcher's three languages.
    siLang_F_Print_Form5.setItem(QString(), "windowTitle",
        { QStringLiteral("Movimento Contábil - Mensal"), QStringLiteral("Movimiento Contable - Mensual"),
            QStringLiteral("Accounting Movement - Monthly") });
    // The caption and hint are registered for language switching and also set directly below, so
    // both places must change together.
    siLang_F_Print_Form5.setItem(QStringLiteral("B_Visualiza"), "toolTip",
        { QStringLiteral("Exibir o relatório "), QStringLiteral("Mostrar el informe "),
            QStringLiteral("Show the report ") });
    setWindowTitle(QStringLiteral("Movimento Contábil - Mensal"));
    setFixedSize(547, 448);
    B_Visualiza->setToolTip(QStringLiteral("Exibir o relatório "));

    QWidget *content = contentArea();
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(12, 10, 12, 10);

    grid->addWidget(new QLabel(QStringLiteral("Empresa"), content), 0, 0, 1, 4);
    DBLookupComboBox1 = new QComboBox(content);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    grid->addWidget(DBLookupComboBox1, 1, 0, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("Filial"), content), 2, 0);
    MemoFilial = new QPlainTextEdit(content);
    MemoFilial->setObjectName(QStringLiteral("MemoFilial"));
    MemoFilial->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoFilial->setTabChangesFocus(true);
    MemoFilial->setFixedHeight(90);
    // The branch list spans grid rows 3 to 5, leaving room on its right for month and year (row
    // 3), the layout choice (row 4) and the period hint (row 5).
    grid->addWidget(MemoFilial, 3, 0, 3, 1);
    b_filial = new QToolButton(content);
    b_filial->setObjectName(QStringLiteral("b_filial"));
    b_filial->setAutoRaise(true);
    b_filial->setText(QStringLiteral("..."));
    b_filial->setToolTip(QStringLiteral("Pesquisar filiais (F3)"));
    grid->addWidget(b_filial, 3, 1, Qt::AlignTop);

    grid->addWidget(new QLabel(QStringLiteral("Mês Base"), content), 2, 2);
    NumEdit4 = numEdit(QStringLiteral("NumEdit4"), 2, 1, 12, content);
    grid->addWidget(NumEdit4, 3, 2, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Ano"), content), 2, 3);
    NumEdit3 = numEdit(QStringLiteral("NumEdit3"), 4, 1980, 9999, content);
    // A year is not a quantity: with the separator on, 2024 could appear as 2.024.
    NumEdit3->setShowSeparator(false);
    grid->addWidget(NumEdit3, 3, 3, Qt::AlignTop);
    QLabel *periodHint = mc::PeriodHints::createLabel(QStringLiteral("L_AvisoPeriodo"), content);
    // Month and year share one hint label, so a message about either field appears in the same
    // place.
    mc::PeriodHints::attachMonth(*NumEdit4, *periodHint);
    mc::PeriodHints::attachYear(*NumEdit3, *periodHint);
    grid->addWidget(periodHint, 5, 2, 1, 2, Qt::AlignTop);

    RdgTipo = new QGroupBox(QStringLiteral("Tipo"), content);
    RdgTipo->setObjectName(QStringLiteral("RdgTipo"));
    auto *types = new QGridLayout(RdgTipo);
    // Radio buttons with the same parent exclude each other, which is why both are created inside
    // RdgTipo. Movement starts checked, matching the command line's default.
    RdgTipoMovimento = new QRadioButton(QStringLiteral("Movimento"), RdgTipo);
    RdgTipoSaldo = new QRadioButton(QStringLiteral("Saldo"), RdgTipo);
    RdgTipoMovimento->setChecked(true);
    types->addWidget(RdgTipoMovimento, 0, 0);
    types->addWidget(RdgTipoSaldo, 0, 1);
    grid->addWidget(RdgTipo, 4, 2, 1, 2);

    ckbDesconsiderarEncerramentoExercicio = checkBox(QStringLiteral("ckbDesconsiderarEncerramentoExercicio"),
        QStringLiteral("Desconsiderar movimento de encerramento do exercício"), false, content);
    grid->addWidget(ckbDesconsiderarEncerramentoExercicio, 6, 0, 1, 4);
    chbTodosNiveis
        = checkBox(QStringLiteral("chbTodosNiveis"), QStringLiteral("Imprimir Todos Níveis"), true, content);
    grid->addWidget(chbTodosNiveis, 7, 0, 1, 4);

    GroupBox1 = new QGroupBox(QStringLiteral("Opção de Impressão"), content);
    // The style sheet below selects by this object name; renaming one without the other would lose
    // the bold caption.
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // Only the caption is bold, not the options inside.
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox#GroupBox1 { font-weight: bold; }"));
    auto *printing = new QGridLayout(GroupBox1);
    CheckBox8
        = checkBox(QStringLiteral("CheckBox8"), QStringLiteral("Filtrar Classificação"), false, GroupBox1);
    Edit3 = new QLineEdit(GroupBox1);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // An explicit hide() keeps the field hidden when the window itself is shown. It matches
    // CheckBox8, which starts unchecked; NumEdit1 and CheckBox1 follow the same pattern.
    Edit3->hide();
    CheckBox1
        = checkBox(QStringLiteral("CheckBox1"), QStringLiteral("Imprimir até o nível"), false, GroupBox1);
    NumEdit1 = numEdit(QStringLiteral("NumEdit1"), 1, 1, 9, GroupBox1);
    NumEdit1->setValue(1);
    NumEdit1->hide();
    CheckBox6 = checkBox(
        QStringLiteral("CheckBox6"), QStringLiteral("Ocultar contas sem movimentação"), true, GroupBox1);
    chbNaoRelacionarMesAtual = checkBox(QStringLiteral("chbNaoRelacionarMesAtual"),
        QStringLiteral("Não Relacionar o Mês Atual"), false, GroupBox1);
    chbContaInativa = checkBox(
        QStringLiteral("chbContaInativa"), QStringLiteral("Relacionar Contas Inativas"), false, GroupBox1);
    printing->addWidget(CheckBox8, 0, 0);
    printing->addWidget(Edit3, 0, 1);
    printing->addWidget(CheckBox1, 1, 0);
    printing->addWidget(NumEdit1, 1, 1, Qt::AlignLeft);
    printing->addWidget(CheckBox6, 2, 0, 1, 2);
    printing->addWidget(chbNaoRelacionarMesAtual, 3, 0, 1, 2);
    printing->addWidget(chbContaInativa, 4, 0, 1, 2);
    // The fields that show with their boxes keep their room while hidden, so nothing below moves.
    for (QWidget *field : { static_cast<QWidget *>(Edit3), static_cast<QWidget *>(NumEdit1) }) {
        QSizePolicy policy = field->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        field->setSizePolicy(policy);
    }
    grid->addWidget(GroupBox1, 8, 0, 1, 4);
    // The empty row 9 takes up spare height, so the controls above stay together at the top.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(0, 1);

    // Tab order: the company, the branches and their search button, month and year, the layout, the options.
    setTabOrder(DBLookupComboBox1, MemoFilial);
    setTabOrder(MemoFilial, b_filial);
    setTabOrder(b_filial, NumEdit4);
    setTabOrder(NumEdit4, NumEdit3);
    setTabOrder(NumEdit3, RdgTipoMovimento);

    bindClick(B_Visualiza, [this](QObject *sender) { B_VisualizaClick(sender); });
    // Print shares the preview's handler on purpose; the sender passed along is what tells the two
    // apart.
    bindClick(B_Imprime, [this](QObject *sender) { B_VisualizaClick(sender); });
    m_companyBranch = new mc::CompanyBranchControls(DBLookupComboBox1, MemoFilial, b_filial, empresa, this);
    // clicked is emitted for user actions, not for setChecked(). Code that changes CheckBox1 or
    // CheckBox8 must also call the matching handler, or the field's visibility will not follow.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(CheckBox8, &QCheckBox::clicked, this, [this] { CheckBox8Click(); });
}

// The base class runs first, then the companies are loaded. Month and year are reset to today each
// time this runs, replacing what the user had typed.
void TF_RelMovimentoContabilMensal::FormShow()
{
    TF_Print_Form5::FormShow();
    m_companyBranch->fill();
    const QDate today = QDate::currentDate();
    NumEdit4->setValue(today.month());
    NumEdit3->setValue(today.year());
}

void TF_RelMovimentoContabilMensal::DBLookupComboBox1CloseUp()
{
    m_companyBranch->closeUp();
}

void TF_RelMovimentoContabilMensal::b_filialClick()
{
    m_companyBranch->searchBranches();
}

// Only visibility changes: the level stays in the field, so ticking the box again brings back the
// earlier number.
void TF_RelMovimentoContabilMensal::CheckBox1Click()
{
    NumEdit1->setVisible(CheckBox1->isChecked());
}

void TF_RelMovimentoContabilMensal::CheckBox8Click()
{
    Edit3->setVisible(CheckBox8->isChecked());
}

// Copies the controls as they stand, without validating them. Values of hidden fields are copied
// too, so a reader must test filterClassification before classification, and limitLevel before
// level.
mc::MonthlyReportOptions TF_RelMovimentoContabilMensal::options() const
{
    mc::MonthlyReportOptions values;
    values.company = m_companyBranch->chosenCompany();
    values.branchText = MemoFilial->toPlainText();
    values.month = int(NumEdit4->value());
    values.year = int(NumEdit3->value());
    values.layout = RdgTipoSaldo->isChecked() ? mc::MonthlyLayout::Balance : mc::MonthlyLayout::Movement;
    values.ignoreClosingEntries = ckbDesconsiderarEncerramentoExercicio->isChecked();
    values.allLevels = chbTodosNiveis->isChecked();
    values.filterClassification = CheckBox8->isChecked();
    values.classification = Edit3->text();
    values.limitLevel = CheckBox1->isChecked();
    values.level = int(NumEdit1->value());
    values.hideWithoutMovement = CheckBox6->isChecked();
    values.blankCurrentMonth = chbNaoRelacionarMesAtual->isChecked();
    values.inactiveAccounts = chbContaInativa->isChecked();
    // Lets an error about the branch list put the focus back on the field that caused it.
    values.branchControl = MemoFilial;
    return values;
}

// The snapshot is taken after the base class's handling and before the run. An exception from
// execute() leaves here before any device is chosen, so nothing is shown or printed.
void TF_RelMovimentoContabilMensal::B_VisualizaClick(QObject *sender)
{
    TF_Print_Form5::B_VisualizaClick(sender);
    const mc::MonthlyReportOptions runOptions = options();
    const mc::PreparedReport prepared = m_report.execute(runOptions);
    mc::Report &layout = prepared.report;
    // An amount opened in the preview lists what makes it up, as this run chose it, on its own
    // branches whatever a later run leaves in the session.
    layout.setDrillDownHook([runOptions, branchIds = prepared.header.branchIds](const mc::DrillKey &key) {
        mc::AmountBreakdownWindow::open(
            mc::MonthlyBreakdownKey::of(runOptions, branchIds, key), QApplication::activeModalWidget());
    });
    // Only the preview button leads to the screen. Any other sender, null included, prints.
    if (sender == B_Visualiza) {
        layout.setDevice(mc::DeviceType::Screen);
        Preview(sender, layout, mc::MonthlyReportExport::rowExport(prepared, runOptions));
    } else {
        layout.setDevice(mc::DeviceType::Printer);
        // Printing starts without asking for a printer first.
        layout.setShowPrintDialog(false);
        printReport(layout);
    }
}

namespace mc::report_monthly {

// Creation goes through the application object, which receives the global pointer along with the
// request for the form.
TF_Print_Form5 *createWindow()
{
    TF_RelMovimentoContabilMensal *form
        = mc::Application::instance().createForm(F_RelMovimentoContabilMensal);
    // The pointer is compared, not followed, because the form is already being destroyed. The test
    // keeps a newer window's pointer intact: if the global has moved on to a second form, the end
    // of the first one must not clear it.
    QObject::connect(form, &QObject::destroyed, [form] {
        if (F_RelMovimentoContabilMensal == form)
            F_RelMovimentoContabilMensal = nullptr;
    });
    return form;
}

} // namespace mc::report_monthly
