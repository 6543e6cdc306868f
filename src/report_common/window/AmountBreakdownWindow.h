#pragma once

#include "AmountBreakdown.h"
#include "SaveFileDialog.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace mc {

class AmountBreakdownModel;

// "Detalhamento do valor": the lines behind an amount the user opened in the preview, with their
// totals. The grid sorts by a click on a heading or by Ctrl+O on the current column (again: the
// other way round), and is driven by the keys; "Exportar XLSX" and "Exportar PDF" write the list
// to a file the user names. Esc or "Fechar" closes it.
class AmountBreakdownWindow : public QDialog {
    Q_OBJECT
public:
    explicit AmountBreakdownWindow(AmountBreakdown breakdown, QWidget *owner = nullptr);

    // Shows the lines modally over owner; returns when the window closes.
    static void showModal(AmountBreakdown breakdown, QWidget *owner);

    const AmountBreakdown &breakdown() const;
    // Sorts by column (as the view shows it), ascending first, the other way when sorted by it.
    void sortByColumn(int column);

    QLabel *L_Titulo;
    QTableView *Grade;
    QLabel *L_Totais;
    QPushButton *B_ExportarXlsx;
    QPushButton *B_ExportarPdf;
    QPushButton *B_Fechar;
    SaveFileDialog SaveDialog;

private:
    void B_ExportarXlsxClick();
    void B_ExportarPdfClick();

    AmountBreakdownModel *m_model;
    QSortFilterProxyModel *m_sorted;
};

} // namespace mc
