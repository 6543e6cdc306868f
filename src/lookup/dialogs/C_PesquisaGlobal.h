#pragma once

#include "ParameterSearch.h"
#include "SearchDialog.h"

#include <QVariantList>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

// Single-selection search over the caller's own statement, run unchanged. The caller sets the
// statement (query().setSql), ResultField and WordSearch, then calls Open. With WordSearch on, the
// statement compares an upper-cased column with LIKE against :WordSearch, which the search panel
// binds to the typed text as a pattern; a click on a column title toggles the sort by it.
//
// One instance serves every use: the statement, ResultField, WordSearch and the accepted row's
// values stay as the last use left them.
class TF_PesquisaGlobal : public mc::SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *owner);

    // 1-based position of the column whose value Open returns.
    int ResultField = 1;
    // Show the search panel and bind :WordSearch.
    bool WordSearch = false;

    // Shows the dialog; the value of the result column in the accepted row, or null when the
    // user cancels (or accepts an empty list).
    QVariant Open();
    // Value of the index-th column (1-based) of the last accepted row; null outside 1 to the
    // number of columns.
    QVariant GetResults(int index) const;
    // Re-sorts grid's query by column, toggling ascending and descending. Does nothing when the
    // grid does not show a query.
    void OrdenaPorColuna(QTableView *grid, int column);

protected:
    void FormShow() override;

private:
    void B_PesquisaClick();
    void Pesquisar2Click();
    mc::ParameterSearch::PatternMode patternMode() const;

    QWidget *Panel1;
    QLabel *Label1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QLineEdit *Word_Search;
    QToolButton *B_Pesquisa;
    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    QAction *Pesquisar1;
    QVariantList m_results;
};

// The shared instance; created at the library's start-up.
extern TF_PesquisaGlobal *F_PesquisaGlobal;
