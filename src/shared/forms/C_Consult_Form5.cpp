/*
 * Builds the consultation window on top of the single window and re-sorts a grid's query when a
 * column title is clicked. The base constructors have already made the tool bar and the exit
 * button, so this one only extends them. A title click goes from the grid to its model and the
 * model's query, has the statement rewritten by mc::TitleClickSort, then runs it and refreshes the
 * model.
 */
#include "C_Consult_Form5.h"

#include "Application.h"
#include "Error.h"
#include "QueryTableModel.h"
#include "TitleClickSort.h"
#include "WaitCursor.h"

#include <QAction>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

TF_Consult_Form5::TF_Consult_Form5(QWidget *owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    // Extends the flags the base constructor set, so the minimise and close buttons stay.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = ToolBar1->addSeparator();
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    B_Localiza = addToolBarButton(
        QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro"));
    b_detalhe = addToolBarButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
        QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = addToolBarButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
        QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = addToolBarButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
        QStringLiteral("Exibir o gráfico da consulta"));
    // A hidden widget on a tool bar is hidden through its action.
    for (QAction *action : ToolBar1->actions()) {
        if (ToolBar1->widgetForAction(action) == b_grafico)
            action->setVisible(false);
    }
    connect(B_Localiza, &QToolButton::clicked, this, mc::guarded(this, [this] { B_LocalizaClick(); }));
}

void TF_Consult_Form5::B_LocalizaClick()
{
    // With the focus gone, a line edit has finished its editing before a descendant's search reads
    // it.
    if (QWidget *active = focusWidget())
        active->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(QTableView *grid, int column)
{
    const mc::WaitCursor wait;
    auto *model = qobject_cast<mc::QueryTableModel *>(grid->model());
    if (!model || !model->query())
        throw mc::Error(QStringLiteral("A grade não mostra uma consulta."));
    mc::Query &query = *model->query();
    // Checked before the statement is touched: on an error the query keeps its text and its rows.
    if (column < 0 || column >= query.fieldCount())
        throw mc::Error(QStringLiteral("A coluna %1 não pertence à consulta.").arg(column));
    // The current text is the input, so a second click replaces the sort line of the first instead
    // of adding another.
    query.setSql(mc::TitleClickSort::sorted(query.sql(), query.fieldName(column)));
    query.open();
    model->refresh();
}
