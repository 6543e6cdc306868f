/*
 * Builds the common frame of a search dialog and keeps its list in step with the query. Buttons,
 * menu items, list signals and the show step go through run, which hands them to the application's
 * guard, so handlers may throw. Opening, closing and sorting end in refreshGrid, which reloads the
 * model, calls the gridRefreshed hook and goes to the first row. Keys reach the menus through the
 * router, while keyPressEvent keeps QDialog from acting on Enter and Escape itself.
 */
#include "SearchDialog.h"

#include "Application.h"
#include "MenuShortcutRouter.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "SearchGridView.h"
#include "SearchLineEditor.h"
#include "SilentAbort.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace mc {

SearchDialog::SearchDialog(QWidget *owner, const QString &gridName)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    m_query = new Query(this);
    m_query->setObjectName(QStringLiteral("Query"));
    m_model = new QueryTableModel(m_query, this);
    m_model->setObjectName(QStringLiteral("DataSource1"));
    m_router = new MenuShortcutRouter(this);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_toolBar = new QHBoxLayout;
    m_toolBar->setSpacing(2);
    m_layout->addLayout(m_toolBar);
    m_toolBar->addStretch();
    B_OK = addToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    connect(B_OK, &QToolButton::clicked, this, [this] { run([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { run([this] { B_CancelaClick(); }); });

    m_grid = new SearchGridView(this);
    m_grid->setObjectName(gridName);
    m_grid->setModel(m_model);
}

void SearchDialog::run(const std::function<void()> &handler)
{
    Application::instance().guard(this, handler);
}

void SearchDialog::B_OKClick()
{
    accept();
}

void SearchDialog::B_CancelaClick()
{
    reject();
}

QToolButton *SearchDialog::addToolButton(const QString &name, const QString &caption)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A click does not take the focus, so it stays in the list or search box and the shortcuts of
    // that control's menu go on working.
    button->setFocusPolicy(Qt::NoFocus);
    // The last layout item is the stretch. With the stretch alone count() is 1 and the first
    // button goes to index 0, the next to 1, so buttons stay on the left in the order added.
    m_toolBar->insertWidget(m_toolBar->count() - 1, button);
    return button;
}

QWidget *SearchDialog::addSearchPanel(QHBoxLayout *&row)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(panel);
    return panel;
}

QMenu *SearchDialog::addListMenu(
    const QString &searchCaption, std::function<void()> search, QAction *&searchItem)
{
    QMenu *menu = addMenu(QStringLiteral("PopupMenu1"));
    searchItem = addMenuItem(
        menu, QStringLiteral("Pesquisar1"), searchCaption, QKeySequence(Qt::Key_F3), std::move(search));
    menu->addSeparator()->setObjectName(QStringLiteral("N1"));
    addMenuItem(menu, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
        [this] { B_OKClick(); });
    addMenuItem(menu, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape),
        [this] { B_CancelaClick(); });
    m_router->attach(m_grid, menu);
    return menu;
}

QMenu *SearchDialog::addPanelMenu(
    QWidget *target, const QString &itemName, const QString &caption, std::function<void()> search)
{
    QMenu *menu = addMenu(QStringLiteral("PopupMenu2"));
    addMenuItem(menu, itemName, caption, QKeySequence(Qt::Key_Return), std::move(search));
    m_router->attach(target, menu);
    return menu;
}

void SearchDialog::connectList(std::function<void()> doubleClick, std::function<void(int)> titleClick)
{
    connect(m_grid, &SearchGridView::gridDoubleClicked, this,
        [this, doubleClick = std::move(doubleClick)] { run(doubleClick); });
    // An empty titleClick leaves the signal unconnected, so clicks on titles do nothing.
    if (titleClick) {
        connect(m_grid, &SearchGridView::titleClicked, this,
            [this, titleClick = std::move(titleClick)](int column) { run([&] { titleClick(column); }); });
    }
}

void SearchDialog::sortByColumn(int column)
{
    if (column < 0 || column >= m_query->fieldCount())
        return;
    WaitCursor wait;
    m_query->setSql(SearchLineEditor::withSort(m_query->sql(), m_query->fieldName(column)));
    openQuery();
}

QMenu *SearchDialog::addMenu(const QString &name)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    return menu;
}

QAction *SearchDialog::addMenuItem(QMenu *menu, const QString &name, const QString &caption,
    const QKeySequence &key, std::function<void()> handler)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    // The router compares this key with the pressed one, so it decides what fires the item as well
    // as what the menu displays.
    action->setShortcut(key);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { run(handler); });
    return action;
}

void SearchDialog::openQuery()
{
    try {
        m_query->open();
    } catch (...) {
        refreshGrid();
        throw;
    }
    refreshGrid();
}

void SearchDialog::closeQuery()
{
    m_query->close();
    refreshGrid();
}

void SearchDialog::refreshGrid()
{
    m_model->refresh();
    // The first batch right away, so the list is complete on screen before the user acts; later
    // batches come as the view scrolls.
    if (m_model->canFetchMore({}))
        m_model->fetchMore({});
    // Measured after the first fetch, so that the values of that batch count toward the widths.
    m_grid->resizeColumnsToContents();
    // The hook comes before goToRow, which picks the first visible column, so columns hidden in
    // the hook are skipped.
    gridRefreshed();
    m_grid->goToRow(0);
}

// Counts by moving the query's cursor. No rows: eof() is true right after first(), so it returns
// and the caller goes on. One row: next() reaches eof() and B_OKClick accepts. Two rows: eof() is
// still false after next(), so SilentAbort is thrown, but not before refreshGrid has gone back to
// the first row.
void SearchDialog::acceptSingleMatch()
{
    m_query->first();
    if (m_query->eof())
        return;
    m_query->next();
    const bool several = !m_query->eof();
    // Counting may have fetched a row the list has not shown yet.
    refreshGrid();
    if (several)
        throw SilentAbort();
    B_OKClick();
}

QStringList SearchDialog::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_query->fieldCount(); ++i)
        names << m_query->fieldName(i);
    return names;
}

QVariant SearchDialog::currentValue(int field) const
{
    // The row comes from the view and not from the query's cursor, so the value belongs to the row
    // the user sees as current.
    const int row = m_grid->currentRow();
    if (!m_query->isActive() || row < 0)
        return QVariant();
    return m_query->fieldAt(row, field).value();
}

void SearchDialog::centerOnScreen()
{
    WindowPlacement::centerOnScreen(this);
}

void SearchDialog::centerOnCaller()
{
    WindowPlacement::centerOnActiveWindow(this);
}

void SearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and must not run FormShow again. Showing the dialog anew after it was hidden does
    // run it.
    if (!event->spontaneous())
        run([this] { FormShow(); });
}

void SearchDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // QDialog would click a default button on Enter and reject on Escape. The router sees keys
        // first, so one that arrives here was wanted by no menu and is dropped.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace mc
