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
// other way round), and is driven by the keys; its columns fit the window when it opens, the
// history taking what the others leave. "Exportar XLSX" and "Exportar PDF" write the list to a
// file the user names, asking before they replace one, with the progress window and "Cancelar"
// (a cancel leaves no file and an existing one as it was). Esc or "Fechar" closes it.
class AmountBreakdownWindow : public QDialog {
    Q_OBJECT
public:
    explicit AmountBreakdownWindow(AmountBreakdown breakdown, QWidget *owner = nullptr);

    // Reads the lines key names with the progress window and "Cancelar" over owner, then shows
    // them modally; returns when the window closes. A cancel ends with mc::SilentAbort before any
    // window shows.
    static void open(const AmountBreakdownKey &key, QWidget *owner);
    // Shows the lines modally over owner; returns when the window closes.
    static void showModal(AmountBreakdown breakdown, QWidget *owner);

    const AmountBreakdown &breakdown() const;
    // Sorts by column (as the view shows it), ascending first, the other way when sorted by it.
    void sortByColumn(int column);

    QLabel *L_Titulo;
    // The one account of every line, when the list leaves its column out; hidden otherwise.
    QLabel *L_Conta;
    QTableView *Grade;
    QLabel *L_Totais;
    QPushButton *B_ExportarXlsx;
    QPushButton *B_ExportarPdf;
    QPushButton *B_Fechar;
    SaveFileDialog SaveDialog;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void B_ExportarXlsxClick();
    void B_ExportarPdfClick();
    // Sizes the columns to their contents within the grid's width: dates, numbers and amounts
    // whole, the texts sharing the rest.
    void fitColumns();

    AmountBreakdownModel *m_model;
    QSortFilterProxyModel *m_sorted;
    bool m_fitted = false;
};

} // namespace mc
