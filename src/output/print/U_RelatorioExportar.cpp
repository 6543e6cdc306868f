/*
 * Asks for an output format and a path, then writes either a report to PDF or a query's rows to
 * Excel. The dialog reuses the base form's tool bar, with its B_Localiza button relabelled to
 * save. FormCreate makes a print form that does the writing, so it must run before
 * B_LocalizaClick, which picks the export from the combo's text. FormDestroy releases that print
 * form.
 */
#include "U_RelatorioExportar.h"

#include "Application.h"
#include "C_Print_Form5.h"
#include "Error.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *owner)
    : TF_Consult_Form5(owner)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));

    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    // A widget on a tool bar is hidden through its action.
    for (QAction *action : ToolBar1->actions()) {
        QWidget *button = ToolBar1->widgetForAction(action);
        if (button == b_detalhe || button == b_imprime)
            action->setVisible(false);
    }

    auto *fields = new QGridLayout;
    fields->setContentsMargins(12, 12, 12, 12);
    fields->setHorizontalSpacing(8);
    Label1 = new QLabel(QStringLiteral("Formato"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // Text can be typed here, but NoInsert keeps it out of the list, so the entries keep their
    // indexes.
    cxComboFormaExportar->setEditable(true);
    cxComboFormaExportar->setInsertPolicy(QComboBox::NoInsert);
    // The order matters: B_LocalizaClick takes index 0 as Excel, and FormShow selects it.
    cxComboFormaExportar->addItems({ QStringLiteral("Excel"), QStringLiteral("PDF") });
    Label11 = new QLabel(QStringLiteral("Caminho"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Label1->setBuddy(cxComboFormaExportar);
    Label11->setBuddy(caminho);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(cxComboFormaExportar, 0, 1);
    fields->addWidget(Label11, 1, 0);
    fields->addWidget(caminho, 1, 1, 1, 2);
    fields->addWidget(b_arquivo, 1, 3);
    // The path box spans columns 1 and 2, so stretching column 2 widens it while the combo stays
    // in column 1.
    fields->setColumnStretch(2, 1);
    fields->setRowStretch(2, 1);
    clientLayout()->addLayout(fields, 1);
    resize(489, 168);

    SaveDialog1.defaultExtension = QStringLiteral("xlsx");
    connect(b_arquivo, &QToolButton::clicked, this, mc::guarded(this, [this] { b_arquivoClick(); }));
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    // A virtual call here would not reach a further derived class. FormDestroy clears the pointer
    // after deleting, so an earlier call does no harm.
    FormDestroy();
}

void TF_RelatorioExportar::FormCreate()
{
    TF_Consult_Form5::FormCreate();
    TF_Print_Form5 *hidden = nullptr;
    mc::Application::instance().createForm(hidden);
    F_Print_Form5 = hidden;
}

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    // Each showing starts again at Excel; the path is left as it was.
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::FormDestroy()
{
    delete F_Print_Form5;
    F_Print_Form5 = nullptr;
}

int TF_RelatorioExportar::formatIndex() const
{
    // Looks up the text, not the current index, because the box is editable: "PDF" gives 1, while
    // "pdf" gives -1 as case counts.
    return cxComboFormaExportar->findText(
        cxComboFormaExportar->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    // If the dialog returns false, the path already typed stays.
    if (SaveDialog1.execute(this))
        caminho->setText(SaveDialog1.fileName);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    if (caminho->text().isEmpty()) {
        mc::Application::instance().dialogs().message(mc::Dialogs::Icon::Information,
            F_Print_Form5->siLang_F_Print_Form5.messageText(QStringLiteral("Information")),
            QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
            mc::Dialogs::Ok, this);
        caminho->setFocus();
        return;
    }
    // Any result but 0 goes to PDF, including -1 for text not in the list.
    if (formatIndex() != 0) {
        if (!ppRelatorio)
            throw mc::Error(QStringLiteral("Não há relatório para exportar."));
        // The suffix is added here, so "vendas" becomes "vendas.pdf"; the Excel branch passes the
        // path unchanged.
        F_Print_Form5->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else {
        if (!Q_Registro)
            throw mc::Error(QStringLiteral("Não há consulta para exportar."));
        F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
    }
}
