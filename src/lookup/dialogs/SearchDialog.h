#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QVariant>
#include <functional>

class QHBoxLayout;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace mc {

class MenuShortcutRouter;
class Query;
class QueryTableModel;
class SearchGridView;

// What every search dialog has: the caption "Pesquisa ", a tool bar with "&OK" and "&Cancela",
// a list over the dialog's query (database "Data_Base") that fetches rows as it scrolls, and
// pop-up menus whose shortcuts are routed to the nearest menu. Enter and Escape do only what the
// dialog's menus give them; closing the window cancels.
//
// Every handler runs guarded: a database error reaches the application's error handling and the
// dialog stays open.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    Query &query() const { return *m_query; }
    SearchGridView *grid() const { return m_grid; }

protected:
    SearchDialog(QWidget *owner, const QString &gridName);

    // Opens the query and shows its rows; the list is brought up to date also when the open fails
    // (it then shows the query closed) before the error goes on.
    void openQuery();
    void closeQuery();
    // Shows the query as it stands, on its first row.
    void refreshGrid();
    // Runs after every refresh of the list, before the first row is made current.
    virtual void gridRefreshed() { }
    // After a search: on exactly one row, accept it; on two or more, go back to the first row and
    // end the user's action silently (mc::SilentAbort), so nothing after the search runs.
    void acceptSingleMatch();
    // The query's field names in column order.
    QStringList fieldNames() const;
    // Value of field (0-based) in the list's current row; null without one or with the list closed.
    QVariant currentValue(int field) const;

    // Panel1, the search panel between the tool bar and the list; its controls go in row.
    QWidget *addSearchPanel(QHBoxLayout *&row);
    // PopupMenu1, the list's menu: searchCaption (F3) runs search, then "OK" (Enter) accepts and
    // "Cancela" (Escape) cancels. searchItem is set to the search item, "Pesquisar1".
    QMenu *addListMenu(const QString &searchCaption, std::function<void()> search, QAction *&searchItem);
    // PopupMenu2, the search panel's menu on target: Enter runs search (item itemName, caption).
    QMenu *addPanelMenu(
        QWidget *target, const QString &itemName, const QString &caption, std::function<void()> search);
    // A double click on the list runs doubleClick; a click on a column title runs titleClick.
    void connectList(std::function<void()> doubleClick, std::function<void(int)> titleClick = {});
    // Lists the rows again sorted by column (0-based) ascending, under the wait cursor.
    void sortByColumn(int column);

    // Adds a flat button at the end of the tool bar.
    QToolButton *addToolButton(const QString &name, const QString &caption);
    QMenu *addMenu(const QString &name);
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key,
        std::function<void()> handler);
    void centerOnScreen();
    // Centres the dialog on the window it was opened from.
    void centerOnCaller();
    // Runs handler as an event handler: guarded, with this dialog as sender.
    void run(const std::function<void()> &handler);

    // The show step of the dialog.
    virtual void FormShow() { }
    void B_OKClick();
    void B_CancelaClick();

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QHBoxLayout *m_toolBar = nullptr;
    QVBoxLayout *m_layout = nullptr;
    SearchGridView *m_grid = nullptr;
    Query *m_query = nullptr;
    QueryTableModel *m_model = nullptr;
    MenuShortcutRouter *m_router = nullptr;
};

} // namespace mc
