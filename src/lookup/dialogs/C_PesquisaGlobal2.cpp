#include "C_PesquisaGlobal2.h"

#include "MenuShortcutRouter.h"
#include "Query.h"
#include "SearchGridView.h"
#include "SearchLineEditor.h"
#include "SearchQueryComposer.h"
#include "WaitCursor.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>

namespace mc {

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner)
    : SearchDialog(owner, QStringLiteral("DBGrid1"))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(720, 420);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_filter = std::make_unique<FilterControls>(
        Panel1, panelLayout, SearchQueryComposer::operatorsContendoFirst());
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setAutoRaise(true);
    panelLayout->addWidget(B_Pesquisa);
    m_layout->addWidget(Panel1);
    m_layout->addWidget(m_grid, 1);

    PopupMenu1 = addMenu(QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"),
        QKeySequence(Qt::Key_F3), [this] { B_PesquisaClick(); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    addMenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
        [this] { B_OKClick(); });
    addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
        QKeySequence(Qt::Key_Escape), [this] { B_CancelaClick(); });
    m_router->attach(this, PopupMenu1);
    m_router->attach(m_grid, PopupMenu1);
    PopupMenu2 = addMenu(QStringLiteral("PopupMenu2"));
    addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("&Localizar"),
        QKeySequence(Qt::Key_Return), [this] { Localizar1Click(); });
    m_router->attach(Panel1, PopupMenu2);

    connect(B_Pesquisa, &QToolButton::clicked, this, [this] { run([this] { B_PesquisaClick(); }); });
    connect(m_grid, &SearchGridView::gridDoubleClicked, this, [this] { run([this] { B_OKClick(); }); });
    connect(m_grid, &SearchGridView::titleClicked, this,
        [this](int column) { run([this, column] { DBGrid1TitleClick(column); }); });
}

QVariant TF_PesquisaGlobal2::Open(
    const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style)
{
    const auto closing = qScopeGuard([this] { closeQuery(); });
    m_query->close();
    m_query->setSql(SearchQueryComposer::wrappedLayoutA(SQL));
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
    return currentValue(ResultField - 1);
}

QString TF_PesquisaGlobal2::Predicado(const QString &operador, const QString &valor) const
{
    return SearchQueryComposer::predicado(operador, valor);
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
    if (column < 0 || column >= m_query->fieldCount())
        return;
    WaitCursor wait;
    m_query->setSql(SearchLineEditor::withSort(m_query->sql(), m_query->fieldName(column)));
    openQuery();
}

} // namespace mc
