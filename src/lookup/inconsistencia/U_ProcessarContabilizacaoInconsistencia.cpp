/*
 * Shows the recorded inconsistencies in a read-only grid with a row count, and prints them. One
 * query feeds both: the grid through a table model and a proxy that knows the columns, the report
 * through a row source. The constructor wires these together, FormCreate() gives the query its
 * statement, and only then can ReabrirLista() open it. Reopening refreshes the model, the column
 * arrangement and the count, in that order.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "Application.h"
#include "Database.h"
#include "DatabaseRegistry.h"
#include "DatabaseRoutines.h"
#include "FormatSettings.h"
#include "InconsistenciaGridModel.h"
#include "InconsistenciaReportLayout.h"
#include "Query.h"
#include "QueryRowSource.h"
#include "QueryTableModel.h"
#include "Report.h"
#include "ReportLabel.h"
#include "Statements.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(720, 420);

    ToolButton1 = ToolBar1->addSeparator();
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    B_Imprime = addToolBarButton(
        QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    B_Imprime->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    connect(B_Imprime, &QToolButton::clicked, this, mc::guarded(this, [this] { B_ImprimeClick(); }));

    Q_Inconsistencia = new mc::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));

    m_rows = new mc::QueryTableModel(Q_Inconsistencia, this);
    m_grid = new mc::InconsistenciaGridModel(this);
    // Rows pass from the query through m_rows to m_grid, which adds the captions; the view sees
    // only the last of them.
    m_grid->setSourceModel(m_rows);

    cxGrid1 = new QTreeView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setRootIsDecorated(false);
    cxGrid1->setItemsExpandable(false);
    cxGrid1->setUniformRowHeights(true);
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setModel(m_grid);
    cxGrid1->header()->setDefaultAlignment(Qt::AlignCenter);
    // "Descrição" has no width of its own and, as the last visible column, takes the space left
    // over.
    cxGrid1->header()->setStretchLastSection(true);
    clientLayout()->addWidget(cxGrid1, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    cxGrid1Footer = new QLabel(this);
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    cxGrid1Footer->setFrameShape(QFrame::StyledPanel);
    footer->addWidget(cxGrid1Footer);
    footer->addStretch(1);
    clientLayout()->addLayout(footer);
    // The count label is as wide as the first column, so it has to follow when the user drags a
    // header.
    connect(cxGrid1->header(), &QHeaderView::sectionResized, this, [this] { placeFooter(); });
    connect(cxGrid1->header(), &QHeaderView::sectionMoved, this, [this] { placeFooter(); });

    Relatorio = new mc::Report(QStringLiteral("Relatorio"), this);
    mc::InconsistenciaReportLayout::build(Relatorio->layout());
    // The row source refers to the query, so printing reads the same rows as the grid does.
    m_pipeline = std::make_unique<mc::QueryRowSource>(*Q_Inconsistencia);
    Relatorio->setPipeline(mc::InconsistenciaReportLayout::pipeline, m_pipeline.get());
    // The captions are filled at each print: the layout is built here, while the company and
    // period strings are still empty.
    Relatorio->layout().setBeforePrint([this](mc::ReportLayout &) { RelatorioBeforePrint(); });
    Relatorio->setPrintDialogHook([this](QPrinter &printer) {
        return mc::Application::instance().dialogs().printSetup(printer, this);
    });
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // m_pipeline is destroyed as soon as this body ends, but Relatorio is a child object and lives
    // on until the base destructor. Taking the row source out first keeps the report from holding
    // a dangling pointer.
    Relatorio->setPipeline(mc::InconsistenciaReportLayout::pipeline, nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    // The statement is picked for the dialect of the query's database and must be in place before
    // ReabrirLista() opens the query.
    Q_Inconsistencia->setSql(
        mc::Statements::lines(QStringLiteral("lookup/inconsistencia/InconsistenciaLista"),
            mc::DatabaseRegistry::find(Q_Inconsistencia->databaseName()).dialect()));
    ReabrirLista();

    sEmpresaContabil = mc::DatabaseRoutines::companyName(mc::DatabaseRoutines::currentCompany());
    const mc::FormatSettings &format = mc::FormatSettings::instance();
    // The dates come from the server's clock, not the workstation's, and both ends are its current
    // day. The text is fixed here; reopening the list does not renew it.
    const QDate from = mc::DatabaseRoutines::serverClock().date();
    const QDate to = mc::DatabaseRoutines::serverClock().date();
    sPeriodoContabil = format.dateToString(from) + QStringLiteral(" a ") + format.dateToString(to);
}

void TF_ProcessarContabilizacaoInconsistencia::ReabrirLista()
{
    // Closing first makes open() run the statement again, so rows recorded since then appear.
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
    // The footer counts every row; posting inconsistencies are few.
    Q_Inconsistencia->fetchAll();
    // The model must take over the new result before the columns are arranged, because their order
    // is looked up in its headers.
    m_rows->refresh();
    arrangeColumns();
    cxGrid1Footer->setText(mc::InconsistenciaGridModel::footerText(Q_Inconsistencia->fetchedRowCount()));
}

void TF_ProcessarContabilizacaoInconsistencia::arrangeColumns()
{
    QHeaderView *header = cxGrid1->header();
    const QList<int> order = m_grid->columnOrder();
    // Columns the grid does not know are hidden, not removed, so section numbers still match the
    // query's columns.
    for (int section = 0; section < m_grid->columnCount(); ++section)
        header->setSectionHidden(section, !order.contains(section));
    int visual = 0;
    for (int i = 0; i < order.size(); ++i) {
        const int section = order.at(i);
        // A field the query lacks takes no visual place, so the next column closes the gap, while
        // i still points at the right entry of columns().
        if (section < 0)
            continue;
        // moveSection() works on visual positions, and each move shifts other sections, so the
        // current position is looked up every time. With the order 2, 0, section 2 moves to place
        // 0 and pushes section 0 to place 1, where the next pass leaves it.
        header->moveSection(header->visualIndex(section), visual++);
        const int width = mc::InconsistenciaGridModel::columns().at(i).width;
        if (width > 0)
            header->resizeSection(section, width);
    }
    // Header signals already do this when a width or place changes; the direct call covers a
    // reopening that changes neither.
    placeFooter();
}

void TF_ProcessarContabilizacaoInconsistencia::placeFooter()
{
    // The count sits under the first column, "Empresa".
    const int first = m_grid->columnOrder().value(0, -1);
    // Without that column the label falls back to 76, the width columns() gives "Empresa".
    cxGrid1Footer->setFixedWidth(first >= 0 ? cxGrid1->header()->sectionSize(first) : 76);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // The device is set on each click, so the output goes to the printer whatever was set on the
    // report before.
    Relatorio->setDevice(mc::DeviceType::Printer);
    Relatorio->print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // Both labels are found by the names the layout gave them.
    Relatorio->layout().element<mc::ReportLabel>(QStringLiteral("pplbEmpresa")).setCaption(sEmpresaContabil);
    Relatorio->layout().element<mc::ReportLabel>(QStringLiteral("pplbPeriodo")).setCaption(sPeriodoContabil);
}
