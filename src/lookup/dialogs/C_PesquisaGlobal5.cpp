/*
 * Opens the caller's wrapped statement, prepares the search lists from its columns and only then
 * shows the dialog. B_LocalizaClick edits the query's text with the current filter, opens it again
 * and hands over to acceptSingleMatch, which may end the dialog without a further click. Open
 * records in m_tag whether the panel is in use, and FormShow reads it to place the focus.
 * isRowAddress is the one test by which both the column list and the grid leave out row addresses.
 */
#include "C_PesquisaGlobal5.h"

#include "MenuShortcutRouter.h"
#include "Query.h"
#include "SearchGridView.h"
#include "SearchLineEditor.h"
#include "SearchQueryComposer.h"
#include "WaitCursor.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

using namespace mc;

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {

// Compares the whole name without regard to case: "rowid" matches, "ROWID2" does not.
bool isRowAddress(const QString &name)
{
    return name.toUpper() == QLatin1String("ROWID");
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *owner)
    : SearchDialog(owner, QStringLiteral("DBGrid1"))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(720, 420);

    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);

    QHBoxLayout *panelLayout = nullptr;
    Panel1 = addSearchPanel(panelLayout);
    m_filter = std::make_unique<FilterControls>(
        Panel1, panelLayout, SearchQueryComposer::operatorsIniciadoFirst());
    m_layout->addWidget(m_grid, 1);

    PopupMenu1 = addListMenu(
        QStringLiteral("&Localizar"), [this] { B_LocalizaClick(); }, Pesquisar1);
    m_router->attach(this, PopupMenu1);
    PopupMenu2 = addPanelMenu(m_filter->Word_Search, QStringLiteral("Localizar1"),
        QStringLiteral("Localizar"), [this] { Localizar1Click(); });

    connect(B_Localiza, &QToolButton::clicked, this, [this] { run([this] { B_LocalizaClick(); }); });
    connect(m_filter->Word_Search, &QLineEdit::textChanged, this,
        [this] { run([this] { Word_SearchChange(); }); });
    connectList([this] { B_OKClick(); }, [this](int column) { DBGrid1TitleClick(column); });
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
    pgStyle Style, const QString &OrderField)
{
    const auto closing = qScopeGuard([this] { closeQuery(); });
    m_query->close();
    m_query->setSql(SearchQueryComposer::wrappedLayoutA(SQL, OrderField));
    openQuery();
    const bool search = Style == pgWordSearch;
    B_Localiza->setVisible(search);
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    if (search) {
        m_filter->setSearchColumns(fieldNames(), DefaultField);
        m_filter->selectOperator(DefaultOperator);
        QComboBox *columns = m_filter->ComboBox1;
        // The entry is removed only after setSearchColumns has applied DefaultField, so positions
        // still count it: with ROWID, CODE and NAME, DefaultField 3 means NAME although the user
        // sees two entries. The loop stops at the first match from the end, so no index is used
        // after the removal has shifted it.
        for (int i = columns->count() - 1; i >= 0; --i) {
            if (isRowAddress(columns->itemText(i))) {
                columns->removeItem(i);
                break;
            }
        }
    }
    // Set before exec, because FormShow reads it when the dialog appears.
    m_tag = search ? 1 : 0;
    if (exec() != QDialog::Accepted)
        return QVariant();
    return currentValue(ResultField - 1);
}

QString TF_PesquisaGlobal5::Predicado(const QString &operador, const QString &valor) const
{
    return SearchQueryComposer::predicate(operador, valor);
}

void TF_PesquisaGlobal5::FormShow()
{
    centerOnCaller();
    if (m_tag == 1) {
        m_filter->Word_Search->setFocus();
        m_filter->Word_Search->selectAll();
    } else {
        m_grid->setFocus();
    }
}

void TF_PesquisaGlobal5::gridRefreshed()
{
    // Sets the flag for every column, not just for row addresses, so a column hidden under an
    // earlier statement shows again when its position holds an ordinary field.
    for (int i = 0; i < m_query->fieldCount() && m_query->isActive(); ++i)
        m_grid->setColumnHidden(i, isRowAddress(m_query->fieldName(i)));
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        // The inner block ends the wait cursor before acceptSingleMatch, which must see the rows
        // of the new search and may close the dialog.
        WaitCursor wait;
        m_query->setSql(
            SearchLineEditor::withFilter(m_query->sql(), m_filter->filterLine(m_query->dialect())));
        openQuery();
    }
    acceptSingleMatch();
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    m_grid->setFocus();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    sortByColumn(column);
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!m_filter->Word_Search->text().isEmpty());
}
