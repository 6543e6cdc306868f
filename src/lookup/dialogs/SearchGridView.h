#pragma once

#include <QTableView>

namespace mc {

// The list of a search dialog: read-only, one row selected at a time, bold titles that react to
// clicks, a row indicator and resizable columns. A double click anywhere in it (also below the
// last row) is reported, as is a click on a column title.
class SearchGridView : public QTableView {
    Q_OBJECT
public:
    explicit SearchGridView(QWidget *parent = nullptr);

    // Row of the current cell; -1 when the list is empty or closed.
    int currentRow() const;
    // Makes row the current one (when it exists) and shows it.
    void goToRow(int row);

signals:
    void gridDoubleClicked();
    void titleClicked(int column);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace mc
