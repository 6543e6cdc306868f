#include "AmountBreakdownWindow.h"

#include "AmountBreakdownExport.h"
#include "AmountBreakdownModel.h"
#include "Application.h"
#include "Dialogs.h"
#include "WaitCursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace mc {

AmountBreakdownWindow::AmountBreakdownWindow(AmountBreakdown breakdown, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_Detalhamento"));
    setWindowTitle(QStringLiteral("Detalhamento do valor"));
    resize(900, 520);
    m_model = new AmountBreakdownModel(std::move(breakdown), this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(AmountBreakdownModel::sortRole);

    auto *layout = new QVBoxLayout(this);
    L_Titulo = new QLabel(m_model->breakdown().title(), this);
    L_Titulo->setObjectName(QStringLiteral("L_Titulo"));
    QFont titleFont = L_Titulo->font();
    titleFont.setBold(true);
    L_Titulo->setFont(titleFont);
    L_Titulo->setWordWrap(true);
    layout->addWidget(L_Titulo);

    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(m_sorted);
    Grade->setSortingEnabled(true);
    // The statement's order (date, entry) until the user picks another.
    Grade->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grade->horizontalHeader()->setStretchLastSection(false);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setAlternatingRowColors(true);
    Grade->verticalHeader()->setDefaultSectionSize(Grade->fontMetrics().height() + 6);
    Grade->setToolTip(QStringLiteral("Clique num título ou tecle Ctrl+O para ordenar pela coluna"));
    Grade->resizeColumnsToContents();
    // Long histories and account names stay readable without pushing the amounts out of sight.
    for (int column = 0; column < m_model->columnCount(); ++column)
        Grade->setColumnWidth(column, std::min(Grade->columnWidth(column), 260));
    layout->addWidget(Grade, 1);

    L_Totais = new QLabel(this);
    L_Totais->setObjectName(QStringLiteral("L_Totais"));
    const AmountBreakdown &shown = m_model->breakdown();
    L_Totais->setText(shown.rows().empty()
            ? QStringLiteral("Nenhuma linha compõe este valor.   Total: %1").arg(shown.totalText())
            : QStringLiteral("%1 linha(s)   Débitos: %2   Créditos: %3   Total: %4")
                  .arg(shown.rows().size())
                  .arg(AmountBreakdown::amountText(shown.debitUnits()),
                      AmountBreakdown::amountText(shown.creditUnits()), shown.totalText()));
    L_Totais->setFont(titleFont);
    L_Totais->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(L_Totais);

    auto *buttons = new QHBoxLayout;
    B_ExportarXlsx = new QPushButton(QStringLiteral("Exportar &XLSX"), this);
    B_ExportarXlsx->setObjectName(QStringLiteral("B_ExportarXlsx"));
    B_ExportarPdf = new QPushButton(QStringLiteral("Exportar &PDF"), this);
    B_ExportarPdf->setObjectName(QStringLiteral("B_ExportarPdf"));
    B_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    B_Fechar->setObjectName(QStringLiteral("B_Fechar"));
    for (QPushButton *button : { B_ExportarXlsx, B_ExportarPdf, B_Fechar })
        button->setAutoDefault(false);
    buttons->addWidget(B_ExportarXlsx);
    buttons->addWidget(B_ExportarPdf);
    buttons->addStretch(1);
    buttons->addWidget(B_Fechar);
    layout->addLayout(buttons);

    auto *sortKey = new QAction(this);
    sortKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    sortKey->setShortcutContext(Qt::WindowShortcut);
    addAction(sortKey);
    connect(sortKey, &QAction::triggered, this, [this] {
        if (Grade->currentIndex().isValid())
            sortByColumn(Grade->currentIndex().column());
    });
    connect(B_ExportarXlsx, &QPushButton::clicked, this,
        guarded(B_ExportarXlsx, [this] { B_ExportarXlsxClick(); }));
    connect(
        B_ExportarPdf, &QPushButton::clicked, this, guarded(B_ExportarPdf, [this] { B_ExportarPdfClick(); }));
    connect(B_Fechar, &QPushButton::clicked, this, &QDialog::accept);

    if (m_sorted->rowCount() > 0)
        Grade->setCurrentIndex(m_sorted->index(0, 0));
    Grade->setFocus(Qt::OtherFocusReason);
}

const AmountBreakdown &AmountBreakdownWindow::breakdown() const
{
    return m_model->breakdown();
}

void AmountBreakdownWindow::showModal(AmountBreakdown breakdown, QWidget *owner)
{
    AmountBreakdownWindow window(std::move(breakdown), owner);
    window.exec();
}

void AmountBreakdownWindow::sortByColumn(int column)
{
    QHeaderView *header = Grade->horizontalHeader();
    const bool again
        = header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder;
    Grade->sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void AmountBreakdownWindow::B_ExportarXlsxClick()
{
    SaveDialog.title = QStringLiteral("Exportar para planilha");
    SaveDialog.defaultExtension = QStringLiteral("xlsx");
    SaveDialog.filter = QStringLiteral("Pasta de trabalho do Excel (*.xlsx)");
    if (!SaveDialog.execute(this))
        return;
    {
        const WaitCursor wait;
        AmountBreakdownExport::writeWorkbook(breakdown(), SaveDialog.fileName);
    }
    Application::instance().dialogs().message(Dialogs::Icon::Information, windowTitle(),
        QStringLiteral("Planilha gravada em %1.").arg(SaveDialog.fileName), Dialogs::Ok, this);
}

void AmountBreakdownWindow::B_ExportarPdfClick()
{
    SaveDialog.title = QStringLiteral("Exportar para PDF");
    SaveDialog.defaultExtension = QStringLiteral("pdf");
    SaveDialog.filter = QStringLiteral("Documento PDF (*.pdf)");
    if (!SaveDialog.execute(this))
        return;
    {
        const WaitCursor wait;
        AmountBreakdownExport::writePdf(breakdown(), SaveDialog.fileName);
    }
    Application::instance().dialogs().message(Dialogs::Icon::Information, windowTitle(),
        QStringLiteral("PDF gravado em %1.").arg(SaveDialog.fileName), Dialogs::Ok, this);
}

} // namespace mc
