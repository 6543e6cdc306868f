/*
 * Runs a search in two stages on one query. Open wraps and opens the caller's statement before the
 * dialog appears, so that its column names can fill the search list; B_PesquisaClick then edits
 * the text the query holds and opens it again. Style decides whether the panel, its button and the
 * menu action take part; without them the dialog is a plain pick list. The query is closed on
 * every way out of Open.
 */
#include "C_PesquisaGlobal2.h"

#include "MenuShortcutRouter.h"
#include "Query.h"
#include "SearchGridView.h"
#include "SearchLineEditor.h"
#include "SearchQueryComposer.h"
#include "WaitCursor.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

using namespace mc;

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner)
    : SearchDialog(owner, QStringLiteral("DBGrid1"))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(720, 420);

    QHBoxLayout *panelLayout = nullptr;
    Panel1 = addSearchPanel(panelLayout);
    m_filter = std::make_unique<FilterControls>(
        Panel1, panelLayout, SearchQueryComposer::operatorsContendoFirst());
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setAutoRaise(true);
    panelLayout->addWidget(B_Pesquisa);
    m_layout->addWidget(m_grid, 1);

    PopupMenu1 = addListMenu(
        QStringLiteral("&Pesquisar"), [this] { B_PesquisaClick(); }, Pesquisar1);
    m_router->attach(this, PopupMenu1);
    PopupMenu2 = addPanelMenu(
        Panel1, QStringLiteral("Localizar1"), QStringLiteral("&Localizar"), [this] { Localizar1Click(); });

    connect(B_Pesquisa, &QToolButton::clicked, this, [this] { run([this] { B_PesquisaClick(); }); });
    connectList([this] { B_OKClick(); }, [this](int column) { DBGrid1TitleClick(column); });
}

QVariant TF_PesquisaGlobal2::Open(
    const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style)
{
    const auto closing = qScopeGuard([this] { closeQuery(); });
    m_query->close();
    m_query->setSql(SearchQueryComposer::wrappedLayoutA(SQL));
    // Must come before fieldNames below, which supplies the columns to search by. If this or a
    // later step throws, the guard above still closes the query.
    openQuery();
    const bool search = Style == pgWordSearch;
    B_Pesquisa->setVisible(search);
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    if (search) {
        m_filter->setSearchColumns(fieldNames(), DefaultField);
        m_filter->selectOperator(DefaultOperator);
    }
    if (exec() != QDialog::Accepted)
        return QVariant();
    // ResultField 1 is column 0. The value is read before the guard closes the query.
    return currentValue(ResultField - 1);
}

QString TF_PesquisaGlobal2::Predicado(const QString &operador, const QString &valor) const
{
    return SearchQueryComposer::predicate(operador, valor);
}

void TF_PesquisaGlobal2::FormShow()
{
    centerOnScreen();
    if (Panel1->isVisible())
        m_filter->Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    WaitCursor wait;
    // Starts from the query's current text, not from the caller's statement, so what an earlier
    // search left there is part of the input.
    m_query->setSql(SearchLineEditor::withFilter(m_query->sql(), m_filter->filterLine(m_query->dialect())));
    openQuery();
}

void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    m_grid->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column)
{
    sortByColumn(column);
}
