/*
 * Runs a search described by parametrosPesquisa and returns the chosen values, from one row or
 * from the ticked ones. Open opens the statement once to learn its columns, builds m_plan from
 * them and shows the dialog; FormShow then runs the first search. Each search starts again from
 * the caller's statement and adds the column filter and, where an active-state field is known, a
 * clause for the two check boxes. The grid reads the query through m_model and m_selection, and
 * gridRefreshed lays its columns out by m_plan. The parameters last for one use and go back to
 * their defaults when it ends.
 */
#include "C_PesquisaGlobal5Report.h"

#include "Application.h"
#include "MenuShortcutRouter.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "SearchGridView.h"
#include "SearchLineEditor.h"
#include "SearchQueryComposer.h"
#include "SelectionCellDelegate.h"
#include "SelectionGridModel.h"
#include "WaitCursor.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>

using namespace mc;

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

constexpr int checkColumnWidth = 41;
// Applied by gridRefreshed to the first column after the check column, or to column 0 when there
// is none.
constexpr int firstDataColumnMinimum = 50;

QToolButton *glyphButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(hint);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Without focus on click, the buttons leave the keyboard where it was, in the grid or in the
    // search text.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *owner)
    : SearchDialog(owner, QStringLiteral("cxGrid1"))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(760, 460);
    m_query->setCachedUpdates(true);
    // Column 0 is the only editable one; in multiple selection gridRefreshed gives it the fixed
    // width of the check column.
    m_model->setEditableColumns({ 0 });

    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);

    QHBoxLayout *panelLayout = nullptr;
    Panel1 = addSearchPanel(panelLayout);
    m_filter = std::make_unique<FilterControls>(
        Panel1, panelLayout, SearchQueryComposer::operatorsIniciadoFirst());

    pnlAtivo = new QWidget(this);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *activeLayout = new QHBoxLayout(pnlAtivo);
    activeLayout->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    activeLayout->addWidget(chkAtivos);
    activeLayout->addWidget(chkInativos);
    activeLayout->addStretch();
    m_layout->addWidget(pnlAtivo);

    m_selection = new SelectionGridModel(this);
    // The grid shows m_selection, which sits on top of m_model. Ticks set from the grid go through
    // m_selection, while changeTicks works on the query itself and has to refresh m_model
    // afterwards.
    m_selection->setSourceModel(m_model);
    m_grid->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_grid->setModel(m_selection);
    // The delegate gets functions instead of values because the active-state flag and field can
    // differ from one Open to the next, while the delegate is created once.
    m_grid->setItemDelegate(new SelectionCellDelegate(
        m_selection, [this] { return m_activeStateShown; }, [this](int row) { return ativoText(row); },
        m_grid));
    m_layout->addWidget(m_grid, 1);

    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *multiLayout = new QHBoxLayout(pnlMultiplasSelecao);
    multiLayout->setContentsMargins(0, 0, 0, 0);
    b_SelecionarTodos = glyphButton(
        pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = glyphButton(
        pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = glyphButton(
        pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"));
    multiLayout->addWidget(b_SelecionarTodos);
    multiLayout->addWidget(b_DesmarcarTodos);
    multiLayout->addWidget(b_InverterSelecao);
    multiLayout->addStretch();
    m_layout->addWidget(pnlMultiplasSelecao);

    PopupMenu1 = addListMenu(
        QStringLiteral("&Localizar"), [this] { B_LocalizaClick(); }, Pesquisar1);
    m_router->attach(this, PopupMenu1);
    PopupMenu2 = addPanelMenu(m_filter->Word_Search, QStringLiteral("Localizar1"),
        QStringLiteral("Localizar"), [this] { Localizar1Click(); });

    connect(B_Localiza, &QToolButton::clicked, this, [this] { run([this] { B_LocalizaClick(); }); });
    connect(chkAtivos, &QCheckBox::clicked, this, [this] { run([this] { B_LocalizaClick(); }); });
    connect(chkInativos, &QCheckBox::clicked, this, [this] { run([this] { B_LocalizaClick(); }); });
    connect(m_filter->Word_Search, &QLineEdit::textChanged, this,
        [this] { run([this] { Word_SearchChange(); }); });
    connectList([this] { cxGrid1DBTableView1DblClick(); });
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
        [this] { run([this] { changeTicks(SelectionResults::TickAction::Tick); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
        [this] { run([this] { changeTicks(SelectionResults::TickAction::Untick); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this,
        [this] { run([this] { changeTicks(SelectionResults::TickAction::Invert); }); });

    // Gives the first caller a default set to fill in; later ones find it restored at the end of
    // each use.
    InicializarParametros();
}

void TF_PesquisaGlobal5Report::InicializarParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

QString TF_PesquisaGlobal5Report::Predicado(const QString &operador, const QString &valor) const
{
    return SearchQueryComposer::predicate(operador, valor);
}

// Gives no value when the user cancels or a step throws a std::exception, so a caller can tell
// both from a list. The order matters: the parameters are needed until results has run, and the
// query must stay open until then.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> list;
    try {
        TParametrosPesquisa &p = parametrosPesquisa;
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        m_selection->setMultipleSelection(multi);
        // A field name given by the caller wins. Otherwise the whole statement text is searched
        // without regard to case, so "select codigo, ativo from itens" turns the active-state
        // boxes on with the field ATIVO.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        m_activeStateShown = !p.nomeCampoAtivo.isEmpty();
        pnlAtivo->setVisible(m_activeStateShown);
        // Dropped before the new statement opens: the old plan describes the columns of the last
        // use, and gridRefreshed does nothing while there is no plan.
        m_plan.reset();
        MontarConsulta();
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        // Needs the open query for its field names. gridRefreshed is called by hand just after,
        // since a refresh during the opening found no plan to work with.
        m_plan.emplace(fieldNames(), p.nomeCampoAtivo, multi);
        gridRefreshed();
        m_filter->setSearchColumns(m_plan->searchColumns(), p.DefaultField.toInt());
        m_filter->selectOperator(p.DefaultOperator.toInt());
        // Set before exec so that FormShow puts the focus in the search text.
        m_tag = 1;
        if (exec() == QDialog::Accepted) {
            // Read before the reset, because results takes the selection mode and the result
            // column from the parameters.
            list = results();
            InicializarParametros();
        }
    } catch (const std::exception &) {
        // A failure ends like a cancel: default parameters and no list, with the query closed
        // below. The exception does not reach the caller.
        InicializarParametros();
        list.reset();
    }
    closeQuery();
    return list;
}

std::optional<QStringList> TF_PesquisaGlobal5Report::results()
{
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    const int resultField = parametrosPesquisa.ResultField.toInt();
    // ticked takes the result position as the caller gave it, while current below takes it less
    // one: ResultField 2 is passed as 2 here and as 1 there.
    if (multi)
        return SelectionResults::ticked(*m_query, m_plan->selField(), resultField);
    // A closed query gives a list with one null string, which the caller can still tell from the
    // missing list of a cancel.
    if (!m_query->isActive())
        return QStringList { QString() };
    return SelectionResults::current(*m_query, m_grid->currentRow(), resultField - 1);
}

// QDialog ends accept and reject here, so this one place resets the parameters however the user
// leaves without accepting. On acceptance they are kept, since Open still needs them for results.
void TF_PesquisaGlobal5Report::done(int result)
{
    if (result != QDialog::Accepted)
        InicializarParametros();
    SearchDialog::done(result);
}

// Puts back the caller's statement in its wrapped form, without the filter and active-state lines
// of an earlier search, and opens it.
void TF_PesquisaGlobal5Report::MontarConsulta()
{
    m_query->close();
    m_query->setSql(SearchQueryComposer::wrappedLayoutB(parametrosPesquisa.Sql));
    openQuery();
}

void TF_PesquisaGlobal5Report::gridRefreshed()
{
    // Comes before the first use of m_plan, which is empty while Open is opening the statement.
    if (!m_plan || !m_query->isActive())
        return;
    QHeaderView *header = m_grid->horizontalHeader();
    for (int i = 0; i < m_query->fieldCount(); ++i)
        m_grid->setColumnHidden(i, !m_plan->isFieldVisible(i));
    const bool multi = m_selection->multipleSelection();
    const int firstData = multi ? 1 : 0;
    if (m_plan->fitsColumnsToContents()) {
        // The mode is set before the widths: in Stretch mode the header works out the section
        // sizes itself and would not keep those fitted to the contents.
        header->setSectionResizeMode(QHeaderView::Interactive);
        m_grid->resizeColumnsToContents();
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    if (multi) {
        // Must follow the calls above, which set one mode for all sections and would undo the
        // fixed mode of this one.
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->resizeSection(0, checkColumnWidth);
    }
    // In multiple selection this looks at column 1: a width of 38 becomes 50, one of 80 stays. The
    // first test skips a query that has no column after the check column.
    if (firstData < m_query->fieldCount() && header->sectionSize(firstData) < firstDataColumnMinimum)
        header->resizeSection(firstData, firstDataColumnMinimum);
}

void TF_PesquisaGlobal5Report::FormShow()
{
    centerOnCaller();
    if (m_tag == 1) {
        m_filter->Word_Search->setFocus();
        m_filter->Word_Search->selectAll();
    } else {
        m_grid->setFocus();
    }
    // Each use starts with active rows only, and the boxes must be set before search reads them.
    // setChecked does not emit clicked, the signal connected to B_LocalizaClick, so no extra
    // search runs here.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // With true, a single match is left for the user to confirm instead of being accepted while
    // the dialog is still opening.
    search(true);
}

void TF_PesquisaGlobal5Report::search(bool atShow)
{
    // With both boxes clear the search stops before the query is touched, so the grid keeps the
    // rows it had. Statements without an active-state field skip this test.
    if (m_activeStateShown && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        Application::instance().dialogs().message(Dialogs::Icon::Information, Application::instance().title(),
            QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), Dialogs::Ok, this);
        return;
    }
    {
        WaitCursor wait;
        // Rebuilding first means that filters do not pile up: searching for "A" and then for "B"
        // filters by "B" alone.
        MontarConsulta();
        QStringList lines
            = SearchLineEditor::withFilter(m_query->sql(), m_filter->filterLine(m_query->dialect()));
        // The clause goes in as the last line, after the column filter, so that both limit the
        // same statement. It receives the state of both boxes, and the test above makes sure at
        // least one is true.
        if (m_activeStateShown)
            lines << SearchQueryComposer::activeStateClause(
                parametrosPesquisa.nomeCampoAtivo, chkAtivos->isChecked(), chkInativos->isChecked());
        m_query->close();
        m_query->setSql(lines);
        openQuery();
    }
    // Runs outside the block, with the wait cursor gone and the filtered rows loaded, because it
    // may close the dialog.
    if (!atShow)
        acceptSingleMatch();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    search(false);
}

void TF_PesquisaGlobal5Report::Localizar1Click()
{
    B_LocalizaClick();
    m_grid->setFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    B_Localiza->setEnabled(!m_filter->Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (m_selection->rowCount() == 0)
        return;
    // In multiple selection a double-click ticks the current row before accepting, so that row is
    // in the result even if the user ticked nothing. Rows ticked earlier keep their ticks.
    if (m_selection->multipleSelection()) {
        const int row = m_grid->currentRow();
        if (row >= 0)
            m_selection->setData(
                m_selection->index(row, m_plan->selField()), Qt::Checked, Qt::CheckStateRole);
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::changeTicks(SelectionResults::TickAction action)
{
    // selField is negative when the plan has no tick column; there is then nothing to change.
    if (m_selection->rowCount() == 0 || !m_plan || m_plan->selField() < 0)
        return;
    // Remembered before the refresh and restored at the end, so the user stays on the same row
    // after all ticks change.
    const int current = m_grid->currentRow();
    SelectionResults::applyToAll(*m_query, m_plan->selField(), action);
    // applyToAll changed the query without the model, so the model has to read it again; the
    // column layout is then applied once more.
    m_model->refresh();
    gridRefreshed();
    m_grid->goToRow(current);
}

// Looks the field up by name on each call, since its position depends on the statement in use. A
// closed query or a field that is not among the columns gives an empty text.
QString TF_PesquisaGlobal5Report::ativoText(int row) const
{
    const int field = m_query->isActive() ? m_query->fieldIndex(parametrosPesquisa.nomeCampoAtivo) : -1;
    return field >= 0 ? m_query->fieldAt(row, field).asString() : QString();
}
