#pragma once

#include "FilterControls.h"
#include "SearchDialog.h"
#include "pgStyle.h"

#include <memory>

class QAction;
class QMenu;
class QToolButton;

// Single-selection search that wraps the caller's statement (optionally ordered by OrderField)
// and filters it by a column, an operator ("Iniciado" first) and a typed text. A search that finds
// exactly one row accepts it at once. Row-address columns (ROWID) are neither shown nor offered
// for searching. The typed text, the case mode and the lists stay as the last use left them.
class TF_PesquisaGlobal5 : public mc::SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *owner);

    // As TF_PesquisaGlobal2::Open; OrderField names the column to list the rows by from the start
    // (empty for the statement's own order). DefaultField counts a ROWID column too.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
        const QString &OrderField);
    QString Predicado(const QString &operador, const QString &valor) const;

protected:
    void FormShow() override;
    void gridRefreshed() override;

private:
    void B_LocalizaClick();
    void Localizar1Click();
    void DBGrid1TitleClick(int column);
    void Word_SearchChange();

    QToolButton *B_Localiza;
    QWidget *Panel1;
    std::unique_ptr<mc::FilterControls> m_filter;
    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    QAction *Pesquisar1;
    // 1 while the current use has its search panel.
    int m_tag = 0;
};

// The shared instance; created at the library's start-up.
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
