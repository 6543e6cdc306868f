/*
 * Shows the lines behind one printed amount in a sortable grid and exports them to a workbook or a
 * PDF. The lines are read under a progress window, then move into a model that keeps them for the
 * dialog's lifetime; the grid sees them through a sorting proxy, while the labels and exports use
 * the model's breakdown directly. Column widths are worked out at the first show, when the grid
 * has its real size.
 */
#include "AmountBreakdownWindow.h"

#include "AmountBreakdownExport.h"
#include "AmountBreakdownModel.h"
#include "Application.h"
#include "Dialogs.h"
#include "ExportPrompts.h"
#include "ProgressWindow.h"
#include "WaitCursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace mc {

namespace {

// The share of the texts' room each text column gets when they do not all fit.
int textShare(const QString &caption)
{
    // The match is on the caption's text, so a renamed caption drops to the ordinary share. With
    // one such column and one other in 500 pixels, the shares are 300 and 200.
    return caption == QStringLiteral("Histórico") ? 3 : 2;
}

// A text column keeps at least this many pixels, or its contents' width when less.
constexpr int kMinimumTextWidth = 90;

} // namespace

AmountBreakdownWindow::AmountBreakdownWindow(AmountBreakdown breakdown, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_Detalhamento"));
    setWindowTitle(QStringLiteral("Detalhamento do valor"));
    resize(900, 520);
    // The argument is moved from here on, so everything below reads the lines through m_model.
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
    L_Conta = new QLabel(QStringLiteral("Conta: ") + m_model->breakdown().account(), this);
    L_Conta->setObjectName(QStringLiteral("L_Conta"));
    L_Conta->setWordWrap(true);
    L_Conta->setVisible(!m_model->breakdown().account().isEmpty());
    layout->addWidget(L_Conta);

    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(m_sorted);
    // Turning sorting on sorts at once by the header's current section, so the reset to section -1
    // has to come after it.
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
    layout->addWidget(Grade, 1);

    L_Totais = new QLabel(this);
    L_Totais->setObjectName(QStringLiteral("L_Totais"));
    L_Totais->setText(m_model->breakdown().summaryText());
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
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in the
    // grid would then click one of them.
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

    // Ctrl+O sorts by the current cell's column and does nothing without one, so the first cell is
    // made current from the start; an empty list has no cell to choose.
    if (m_sorted->rowCount() > 0)
        Grade->setCurrentIndex(m_sorted->index(0, 0));
    Grade->setFocus(Qt::OtherFocusReason);
}

const AmountBreakdown &AmountBreakdownWindow::breakdown() const
{
    return m_model->breakdown();
}

void AmountBreakdownWindow::open(const AmountBreakdownKey &key, QWidget *owner)
{
    AmountBreakdown lines;
    {
        // The inner block closes the progress window before the modal dialog opens. The callback
        // below holds a reference to it, so the control must not be used beyond this block.
        ProgressWindow progress(owner);
        progress.setPhase(QStringLiteral("Consultando o banco de dados..."));
        // Only the progress callback is replaced below; the rest of the control stays as the
        // progress window made it.
        ProgressControl control = progress.control();
        // The statement runs until its first line; from there the lines read are counted.
        control.progress = [&progress](qint64 done) {
            if (done == 1)
                progress.setPhase(QStringLiteral("Lendo as linhas: linha %1"));
            progress.advance(done);
        };
        progress.run([&] {
            lines = AmountBreakdown::read(key, control);
            progress.finish();
        });
    }
    showModal(std::move(lines), owner);
}

void AmountBreakdownWindow::showModal(AmountBreakdown breakdown, QWidget *owner)
{
    // The dialog lives on the stack and exec returns only when it closes, so the model and its
    // lines go with it and the caller has nothing to delete.
    AmountBreakdownWindow window(std::move(breakdown), owner);
    window.exec();
}

void AmountBreakdownWindow::sortByColumn(int column)
{
    QHeaderView *header = Grade->horizontalHeader();
    // Repeating the call on one column alternates the order: ascending first, then descending,
    // then ascending again. A column other than the sorted one starts ascending.
    const bool again
        = header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder;
    Grade->sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void AmountBreakdownWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The layout has sized the grid by the time of the first show, which the fitting depends on.
    // The flag keeps a later show from undoing widths the user has dragged.
    if (!m_fitted) {
        m_fitted = true;
        fitColumns();
    }
}

void AmountBreakdownWindow::fitColumns()
{
    // The content widths set here are the input to everything below: columns other than texts keep
    // them, and the texts divide the room that remains.
    Grade->resizeColumnsToContents();
    const int columns = m_model->columnCount();
    // The room the columns have beside the row numbers, with the vertical scroll bar showing as
    // it does for long lists; from the sizes, as the view's own margins follow only later.
    int room = Grade->width() - 2 * Grade->frameWidth() - Grade->verticalHeader()->sizeHint().width();
    if (Grade->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        room -= Grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grade);
    std::vector<int> texts;
    int fixed = 0;
    for (int column = 0; column < columns; ++column) {
        if (breakdown().columns()[std::size_t(column)].kind == AmountBreakdown::ColumnKind::Text)
            texts.push_back(column);
        else
            fixed += Grade->columnWidth(column);
    }
    if (texts.empty())
        return;
    // When the other columns alone overfill the grid, the room is zero rather than negative; the
    // shares are then zero and each text column falls back to its minimum width.
    int textRoom = std::max(0, room - fixed);
    int wanted = 0;
    for (const int column : texts)
        wanted += Grade->columnWidth(column);
    if (wanted <= textRoom) {
        // Everything fits: the last text column (the history) takes what is left.
        Grade->setColumnWidth(texts.back(), Grade->columnWidth(texts.back()) + textRoom - wanted);
        return;
    }
    // Columns narrower than their share keep their width and leave the rest to the others.
    const auto weight
        = [this](int column) { return textShare(m_model->headerData(column, Qt::Horizontal).toString()); };
    // textRoom is captured by reference, so each call uses the room still left after the columns
    // already settled. The weights cannot add up to zero, because column is itself in sharing.
    const auto shareOf = [&](int column, const std::vector<int> &sharing) {
        int weights = 0;
        for (const int other : sharing)
            weights += weight(other);
        return textRoom * weight(column) / weights;
    };
    // With 500 pixels for a history 600 wide and another text 100 wide, the first shares are 300
    // and 200. The second column fits, so it leaves with its 100 pixels and the history's share
    // becomes 400. The list cannot become empty: the widths left in it always add up to more than
    // textRoom, as both sides drop by the same amount.
    std::vector<int> sharing = texts;
    for (auto it = sharing.begin(); it != sharing.end();) {
        if (Grade->columnWidth(*it) <= shareOf(*it, sharing)) {
            textRoom -= Grade->columnWidth(*it);
            sharing.erase(it);
            // Each removal changes the shares of the columns that remain, so one already passed
            // over may fit now and the scan starts again.
            it = sharing.begin();
        } else {
            ++it;
        }
    }
    for (const int column : sharing) {
        // A share of 60 for contents 300 wide gives 90, and a share of 30 for contents 40 wide
        // gives 40. These minimums can make the columns wider than the grid.
        Grade->setColumnWidth(column,
            std::max(shareOf(column, sharing), std::min(kMinimumTextWidth, Grade->columnWidth(column))));
    }
}

void AmountBreakdownWindow::B_ExportarXlsxClick()
{
    SaveDialog.title = QStringLiteral("Exportar para planilha");
    SaveDialog.defaultExtension = QStringLiteral("xlsx");
    SaveDialog.filter = QStringLiteral("Pasta de trabalho do Excel (*.xlsx)");
    // The question about replacing a file is asked only once a name has been chosen; cancelling
    // the first or declining the second leaves before anything is written.
    if (!SaveDialog.execute(this)
        || !ExportPrompts::mayReplace(SaveDialog.fileName, QStringLiteral("Aviso"), this))
        return;
    {
        const WaitCursor wait;
        ProgressWindow progress(this);
        progress.setPhase(QStringLiteral("Gravando a planilha: linha %1"), qint64(breakdown().rows().size()));
        progress.run([&] {
            // The export takes the breakdown itself, not the proxy, so the order picked in the
            // grid does not reach the file.
            AmountBreakdownExport::writeWorkbook(breakdown(), SaveDialog.fileName, progress.control());
            progress.finish();
        });
    }
    Application::instance().dialogs().message(Dialogs::Icon::Information, windowTitle(),
        QStringLiteral("Planilha gravada em %1.").arg(SaveDialog.fileName), Dialogs::Ok, this);
}

void AmountBreakdownWindow::B_ExportarPdfClick()
{
    SaveDialog.title = QStringLiteral("Exportar para PDF");
    SaveDialog.defaultExtension = QStringLiteral("pdf");
    SaveDialog.filter = QStringLiteral("Documento PDF (*.pdf)");
    if (!SaveDialog.execute(this)
        || !ExportPrompts::mayReplace(SaveDialog.fileName, QStringLiteral("Aviso"), this))
        return;
    {
        const WaitCursor wait;
        ProgressWindow progress(this);
        // Unlike the workbook's phase, which is given the number of rows, this one has no total
        // and only counts pages as they are written.
        progress.setPhase(QStringLiteral("Gravando o PDF: página %1"));
        progress.run([&] {
            AmountBreakdownExport::writePdf(breakdown(), SaveDialog.fileName, progress.control());
            progress.finish();
        });
    }
    Application::instance().dialogs().message(Dialogs::Icon::Information, windowTitle(),
        QStringLiteral("PDF gravado em %1.").arg(SaveDialog.fileName), Dialogs::Ok, this);
}

} // namespace mc
