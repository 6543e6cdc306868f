/*
 * Builds a search window whose query is opened by FormShow, not by Open: Open shows the dialog,
 * waits for the user, copies the accepted row and closes the query. The statement and settings
 * must therefore be in place before Open is called. FormShow and B_PesquisaClick both build their
 * pattern from patternMode, the first with an empty text and the second with the typed one. The
 * constructor ties the button, the menus and the grid to these handlers.
 */
#include "C_PesquisaGlobal.h"

#include "Application.h"
#include "ColumnSortToggler.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "SearchGridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace mc;

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner)
    : SearchDialog(owner, QStringLiteral("DBGrid1"))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(640, 420);

    QHBoxLayout *panelLayout = nullptr;
    Panel1 = addSearchPanel(panelLayout);
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setAutoRaise(true);
    panelLayout->addWidget(Label1);
    panelLayout->addWidget(RadioButton1);
    panelLayout->addWidget(RadioButton2);
    panelLayout->addWidget(RadioButton3);
    panelLayout->addWidget(Word_Search, 1);
    panelLayout->addWidget(B_Pesquisa);
    m_layout->addWidget(m_grid, 1);

    PopupMenu1 = addListMenu(
        QStringLiteral("&Pesquisar"), [this] { B_PesquisaClick(); }, Pesquisar1);
    PopupMenu2 = addPanelMenu(
        Panel1, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), [this] { Pesquisar2Click(); });

    connect(B_Pesquisa, &QToolButton::clicked, this, [this] { run([this] { B_PesquisaClick(); }); });
    connectList([this] { B_OKClick(); }, [this](int column) { OrdenaPorColuna(m_grid, column); });
}

QVariant TF_PesquisaGlobal::Open()
{
    // The guard closes the query on every way out, but only after the return value has been built
    // from its current row.
    const auto closing = qScopeGuard([this] { closeQuery(); });
    if (exec() != QDialog::Accepted)
        return QVariant();
    QVariantList values;
    if (m_query->isActive()) {
        for (int i = 0; i < m_query->fieldCount(); ++i)
            values << currentValue(i);
    }
    // ResultField counts from 1 and currentValue from 0, so ResultField 3 reads column 2.
    const QVariant result = currentValue(ResultField - 1);
    // Replaced only on acceptance: after a cancelled use GetResults still gives the values of the
    // row accepted before it.
    m_results = values;
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // With four stored values, 1 to 4 read entries 0 to 3, while 0 and 5 give null.
    return index >= 1 && index <= m_results.size() ? m_results.at(index - 1) : QVariant();
}

ParameterSearch::PatternMode TF_PesquisaGlobal::patternMode() const
{
    if (RadioButton2->isChecked())
        return ParameterSearch::PatternMode::StartsWith;
    if (RadioButton3->isChecked())
        return ParameterSearch::PatternMode::EndsWith;
    return ParameterSearch::PatternMode::Contains;
}

void TF_PesquisaGlobal::FormShow()
{
    centerOnScreen();
    Pesquisar1->setEnabled(WordSearch);
    // The text is cleared but the radio buttons are not, so the mode chosen in the last use still
    // shapes the first pattern.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        // Bound before openQuery below, which runs the statement with this value.
        m_query->paramByName(QStringLiteral("WordSearch"))
            .setAsString(ParameterSearch::pattern(patternMode(), QString()));
    } else {
        m_grid->setFocus();
    }
    m_query->close();
    openQuery();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    // The guard refreshes the grid after the search has been applied, and also when apply throws.
    const auto refreshing = qScopeGuard([this] { refreshGrid(); });
    ParameterSearch::apply(*m_query, patternMode(), Word_Search->text());
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    m_grid->setFocus();
}

void TF_PesquisaGlobal::OrdenaPorColuna(QTableView *grid, int column)
{
    auto *model = qobject_cast<QueryTableModel *>(grid->model());
    if (!model || !model->query() || column < 0 || column >= model->columnCount())
        return;
    Query &query = *model->query();
    // Runs after the sort, also when the sort throws. The dialog's own grid goes through
    // refreshGrid; for another grid only its model is refreshed.
    const auto refreshing = qScopeGuard([this, model] {
        if (model == m_model)
            refreshGrid();
        else
            model->refresh();
    });
    ColumnSortToggler::sortBy(query, query.fieldName(column), Application::instance().dialogs());
}
