#pragma once

#include "C_Form5.h"

class QTableView;

// A consultation window: search, detail, print and chart buttons, and the re-sort of a grid's
// query by a click on a column title (bind CliqueTitulo to the grid's header clicks).
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *owner = nullptr);

    QAction *ToolButton1;
    QToolButton *B_Localiza;
    QToolButton *b_detalhe;
    QToolButton *b_imprime;
    QToolButton *b_grafico;

    // Takes the focus away from every control; descendants then run their own search.
    virtual void B_LocalizaClick();
    // Re-sorts the query behind grid (its model an mc::QueryTableModel) by the
    // field of the clicked column, ascending, and opens it again.
    void CliqueTitulo(QTableView *grid, int column);
};
