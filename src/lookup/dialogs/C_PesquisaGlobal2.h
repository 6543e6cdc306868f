#pragma once

#include "FilterControls.h"
#include "SearchDialog.h"
#include "pgStyle.h"

#include <memory>

class QAction;
class QMenu;
class QToolButton;

// Single-selection search that wraps the caller's statement as a derived table and filters it by
// a column, an operator ("Contendo" first) and a typed text; a click on a column title sorts by it
// ascending. The typed text, the case mode and the lists stay as the last use left them.
class TF_PesquisaGlobal2 : public mc::SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *owner);

    // Shows the rows of SQL, unfiltered. Positions are 1-based: ResultField in the statement's
    // columns, DefaultField in the search-column list, DefaultOperator in the operator list.
    // Returns the result column of the accepted row, or null when the user cancels or accepts an
    // empty list. A statement that fails to open raises mc::DatabaseError before the dialog shows.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    QString Predicado(const QString &operador, const QString &valor) const;

protected:
    void FormShow() override;

private:
    void B_PesquisaClick();
    void Localizar1Click();
    void DBGrid1TitleClick(int column);

    QWidget *Panel1;
    std::unique_ptr<mc::FilterControls> m_filter;
    QToolButton *B_Pesquisa;
    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    QAction *Pesquisar1;
};

// The shared instance; created at the library's start-up.
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
