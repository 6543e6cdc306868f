/*
 * The window in which the user sets up the trial balance and previews or prints it. The
 * constructor builds the controls and links them, FormShow fills the company and branch controls
 * and sets the current month, and a click on either button gathers the controls into one options
 * value and runs the report with it. The report object belongs to the window and is reused from
 * run to run, while the options are a copy taken at the click. A global pointer refers to the
 * current window and is cleared when that window is destroyed.
 */
#include "U_RelBalanceteVerificacao.h"

#include "AmountBreakdown.h"
#include "AmountBreakdownWindow.h"
#include "Application.h"
#include "CompanyBranchControls.h"
#include "FormatSettings.h"
#include "NumEdit.h"
#include "PeriodHints.h"
#include "Report.h"
#include "TrialBalanceBreakdownKey.h"
#include "TrialBalanceExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

TF_RelBalanceteVerificacao *F_RelBalanceteVerificacao = nullptr;

namespace {

// Makes a whole-number field limited to low..high, used for months, years and the level.
TNumEdit *numEdit(const QString &name, int maxLength, double low, double high, QWidget *parent)
{
    auto *edit = new TNumEdit(parent);
    edit->setObjectName(name);
    edit->setDecimals(0);
    edit->setMaxLength(maxLength);
    edit->setMinValue(low);
    edit->setMaxValue(high);
    edit->setAlignment(Qt::AlignCenter);
    // Fields that can reach four digits drop the thousands separator; otherwise the year 2025
    // would be shown grouped, as in 2.025.
    if (high > 999)
        edit->setShowSeparator(false);
    const mc::FormatSettings &format = mc::FormatSettings::instance();
    edit->setNumberFormat(mc::NumberFormat(format.decimalSeparator(), format.thousandSeparator()));
    return edit;
}

// The caption is display text, while the object name identifies the box in code; the starting
// state is set before any signal is connected.
QCheckBox *checkBox(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

} // namespace

TF_RelBalanceteVerificacao::TF_RelBalanceteVerificacao(QWidget *owner)
    : TF_Print_Form5(owner)
{
    setObjectName(QStringLiteral("F_RelBalanceteVerificacao"));
    // The same title in Portuguese, Spanish and English; the Portuguese one is also set directly
    // below.
    siLang_F_Print_Form5.setItem(QString(), "windowTitle",
        { QStringLiteral("Balancete de Verificação"), QStringLiteral("Balance de Comprobación"),
            QStringLiteral("Trial Balance") });
    setWindowTitle(QStringLiteral("Balancete de Verificação"));
    // The window cannot be resized, so a control added to the grid has to fit within these pixels.
    setFixedSize(547, 448);
    B_Visualiza->setToolTip(QStringLiteral("Exibir o relatório "));

    QWidget *content = contentArea();
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(12, 10, 12, 10);

    grid->addWidget(new QLabel(QStringLiteral("Empresa"), content), 0, 0, 1, 5);
    cbEmpresa = new QComboBox(content);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    grid->addWidget(cbEmpresa, 1, 0, 1, 5);

    grid->addWidget(new QLabel(QStringLiteral("Filial"), content), 2, 0);
    MemoFilial = new QPlainTextEdit(content);
    MemoFilial->setObjectName(QStringLiteral("MemoFilial"));
    MemoFilial->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control; by default it would insert a tab character into the list
    // of branch codes.
    MemoFilial->setTabChangesFocus(true);
    MemoFilial->setFixedHeight(90);
    // The branch list spans grid rows 3 to 5 and the period box beside it spans the same rows, so
    // the check boxes can start at row 6 below both.
    grid->addWidget(MemoFilial, 3, 0, 3, 1);
    b_filial = new QToolButton(content);
    b_filial->setObjectName(QStringLiteral("b_filial"));
    b_filial->setAutoRaise(true);
    b_filial->setText(QStringLiteral("..."));
    b_filial->setToolTip(QStringLiteral("Pesquisar filiais (F3)"));
    grid->addWidget(b_filial, 3, 1, Qt::AlignTop);

    auto *period = new QGroupBox(QStringLiteral("Período"), content);
    period->setObjectName(QStringLiteral("gbPeriodo"));
    auto *months = new QGridLayout(period);
    edMesInicial = numEdit(QStringLiteral("edMesInicial"), 2, 1, 12, period);
    edAnoInicial = numEdit(QStringLiteral("edAnoInicial"), 4, 1980, 9999, period);
    edMesFinal = numEdit(QStringLiteral("edMesFinal"), 2, 1, 12, period);
    edAnoFinal = numEdit(QStringLiteral("edAnoFinal"), 4, 1980, 9999, period);
    months->addWidget(new QLabel(QStringLiteral("De (mês/ano)"), period), 0, 0);
    months->addWidget(edMesInicial, 0, 1);
    months->addWidget(edAnoInicial, 0, 2);
    months->addWidget(new QLabel(QStringLiteral("Até (mês/ano)"), period), 1, 0);
    months->addWidget(edMesFinal, 1, 1);
    months->addWidget(edAnoFinal, 1, 2);
    // One label serves all four period fields, so they share a single place for hints.
    QLabel *periodHint = mc::PeriodHints::createLabel(QStringLiteral("L_AvisoPeriodo"), period);
    for (TNumEdit *month : { edMesInicial, edMesFinal })
        mc::PeriodHints::attachMonth(*month, *periodHint);
    for (TNumEdit *year : { edAnoInicial, edAnoFinal })
        mc::PeriodHints::attachYear(*year, *periodHint);
    months->addWidget(periodHint, 2, 0, 1, 3);
    grid->addWidget(period, 3, 2, 3, 3, Qt::AlignTop);

    // The starting states of the check boxes repeat the defaults in TrialBalanceOptions: all
    // levels and hiding accounts without movement are on, the others off. Change both together.
    chbTodosNiveis = checkBox(
        QStringLiteral("chbTodosNiveis"), QStringLiteral("Imprimir todos os níveis"), true, content);
    grid->addWidget(chbTodosNiveis, 6, 0, 1, 5);
    ckbDesconsiderarEncerramentoExercicio = checkBox(QStringLiteral("ckbDesconsiderarEncerramentoExercicio"),
        QStringLiteral("Desconsiderar movimento de encerramento do exercício"), false, content);
    grid->addWidget(ckbDesconsiderarEncerramentoExercicio, 7, 0, 1, 5);

    auto *printing = new QGroupBox(QStringLiteral("Opção de Impressão"), content);
    printing->setObjectName(QStringLiteral("gbImpressao"));
    auto *options = new QGridLayout(printing);
    chbClassificacao = checkBox(
        QStringLiteral("chbClassificacao"), QStringLiteral("Filtrar Classificação"), false, printing);
    edClassificacao = new QLineEdit(printing);
    edClassificacao->setObjectName(QStringLiteral("edClassificacao"));
    // The same limit of 40 characters that the command line's help gives for the prefix.
    edClassificacao->setMaxLength(40);
    chbNivel = checkBox(QStringLiteral("chbNivel"), QStringLiteral("Imprimir até o nível"), false, printing);
    edNivel = numEdit(QStringLiteral("edNivel"), 1, 1, 9, printing);
    // The field starts hidden, so it needs a value within 1 to 9 from the beginning: options()
    // reads it whether or not its box is ticked.
    edNivel->setValue(1);
    chbOcultarSemMovimento = checkBox(QStringLiteral("chbOcultarSemMovimento"),
        QStringLiteral("Ocultar contas sem saldo e sem movimento"), true, printing);
    chbContaInativa = checkBox(
        QStringLiteral("chbContaInativa"), QStringLiteral("Relacionar contas inativas"), false, printing);
    options->addWidget(chbClassificacao, 0, 0);
    options->addWidget(edClassificacao, 0, 1);
    options->addWidget(chbNivel, 1, 0);
    options->addWidget(edNivel, 1, 1, Qt::AlignLeft);
    options->addWidget(chbOcultarSemMovimento, 2, 0, 1, 2);
    options->addWidget(chbContaInativa, 3, 0, 1, 2);
    // The fields that show with their boxes keep their room while hidden, so nothing below moves.
    for (QWidget *field : { static_cast<QWidget *>(edClassificacao), static_cast<QWidget *>(edNivel) }) {
        // The policy is a copy and has to be set back on the field. Hiding matches the two boxes,
        // which start unticked.
        QSizePolicy policy = field->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        field->setSizePolicy(policy);
        field->hide();
    }
    grid->addWidget(printing, 8, 0, 1, 5);
    // The empty row 9 takes the spare height, which keeps the rows above together at the top;
    // column 0 takes the spare width, so the branch list gets it.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(0, 1);

    setTabOrder(cbEmpresa, MemoFilial);
    setTabOrder(MemoFilial, b_filial);
    setTabOrder(b_filial, edMesInicial);
    setTabOrder(edMesInicial, edAnoInicial);
    setTabOrder(edAnoInicial, edMesFinal);
    setTabOrder(edMesFinal, edAnoFinal);

    // Both buttons share one handler, which tells them apart by the sender it is given.
    bindClick(B_Visualiza, [this](QObject *sender) { B_VisualizaClick(sender); });
    bindClick(B_Imprime, [this](QObject *sender) { B_VisualizaClick(sender); });
    // Created after the three controls it works with exist. FormShow uses it to fill them, and
    // options() asks it for the chosen company.
    m_companyBranch = new mc::CompanyBranchControls(cbEmpresa, MemoFilial, b_filial, empresa, this);
    // Unticking a box hides its field but keeps the content, so ticking it again brings the
    // earlier entry back. The run goes by the box, not by the field.
    connect(chbNivel, &QCheckBox::toggled, edNivel, &QWidget::setVisible);
    connect(chbClassificacao, &QCheckBox::toggled, edClassificacao, &QWidget::setVisible);
}

// The period is set anew whenever this runs: in March 2025 both ends become 3/2025, replacing what
// was entered before. The other options keep their state.
void TF_RelBalanceteVerificacao::FormShow()
{
    TF_Print_Form5::FormShow();
    m_companyBranch->fill();
    const QDate today = QDate::currentDate();
    for (TNumEdit *month : { edMesInicial, edMesFinal })
        month->setValue(today.month());
    for (TNumEdit *year : { edAnoInicial, edAnoFinal })
        year->setValue(today.year());
}

// Copies the state of the controls, so later edits in the window do not affect a run already
// started. Level and prefix are copied even when their boxes are off, because the run binds them
// only if the matching flag is set.
mc::TrialBalanceOptions TF_RelBalanceteVerificacao::options() const
{
    mc::TrialBalanceOptions values;
    values.company = m_companyBranch->chosenCompany();
    values.branchText = MemoFilial->toPlainText();
    values.fromMonth = int(edMesInicial->value());
    values.fromYear = int(edAnoInicial->value());
    values.toMonth = int(edMesFinal->value());
    values.toYear = int(edAnoFinal->value());
    values.allLevels = chbTodosNiveis->isChecked();
    values.limitLevel = chbNivel->isChecked();
    values.level = int(edNivel->value());
    values.hideWithoutMovement = chbOcultarSemMovimento->isChecked();
    values.ignoreClosingEntries = ckbDesconsiderarEncerramentoExercicio->isChecked();
    values.inactiveAccounts = chbContaInativa->isChecked();
    values.filterClassification = chbClassificacao->isChecked();
    values.classification = edClassificacao->text();
    values.branchControl = MemoFilial;
    // Any period error puts the focus on the final month, even when the initial month or a year
    // caused it.
    values.periodControl = edMesFinal;
    return values;
}

// Runs the report and then sends it to the preview or the printer. An exception from the run, such
// as a UserError for a bad period, leaves before the drill-down hook is replaced or anything is
// output.
void TF_RelBalanceteVerificacao::B_VisualizaClick(QObject *sender)
{
    TF_Print_Form5::B_VisualizaClick(sender);
    const mc::TrialBalanceOptions runOptions = options();
    const mc::PreparedReport prepared = m_report.execute(runOptions);
    // The layout belongs to m_report and outlives this call, whereas runOptions and prepared are
    // locals. That is why the hook captures its data by value; each run replaces the hook with one
    // holding its own choices.
    mc::Report &layout = prepared.report;
    // A debit or credit opened in the preview lists the period's lines that make it up, as this
    // run chose them, on its own branches whatever a later run leaves in the session.
    layout.setDrillDownHook([runOptions, branchIds = prepared.header.branchIds](const mc::DrillKey &key) {
        // The breakdown opens over the modal window active at that moment; with none active the
        // parent is null.
        mc::AmountBreakdownWindow::open(
            mc::TrialBalanceBreakdownKey::of(runOptions, branchIds, key), QApplication::activeModalWidget());
    });
    // The preview also receives the row export of this run. Any sender other than B_Visualiza
    // takes the printing branch.
    if (sender == B_Visualiza) {
        layout.setDevice(mc::DeviceType::Screen);
        Preview(sender, layout, mc::TrialBalanceExport::rowExport(prepared));
    } else {
        // The device is set on both branches because the layout is reused and would otherwise keep
        // the one from the previous run. The print dialog is switched off, so printing starts
        // without asking.
        layout.setDevice(mc::DeviceType::Printer);
        layout.setShowPrintDialog(false);
        printReport(layout);
    }
}

namespace mc::report_trial_balance {

TF_Print_Form5 *createWindow()
{
    TF_RelBalanceteVerificacao *form = mc::Application::instance().createForm(F_RelBalanceteVerificacao);
    // The pointer is compared and not dereferenced, since the window is already being destroyed
    // when the signal arrives. If the global already refers to a newer window, it is left alone.
    QObject::connect(form, &QObject::destroyed, [form] {
        if (F_RelBalanceteVerificacao == form)
            F_RelBalanceteVerificacao = nullptr;
    });
    return form;
}

} // namespace mc::report_trial_balance
