/*
 * Sets up the read-only table and turns mouse actions into signals for the dialog. Title clicks
 * are forwarded straight from the header and sort nothing here.
 */
#include "SearchGridView.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace mc {

SearchGridView::SearchGridView(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    QFont titleFont = horizontalHeader()->font();
    titleFont.setBold(true);
    horizontalHeader()->setFont(titleFont);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setVisible(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SearchGridView::titleClicked);
}

int SearchGridView::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void SearchGridView::goToRow(int row)
{
    // A row the model has not fetched yet is out of range too, and the current row then stays as
    // it is.
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // With columns 0 and 1 hidden out of four, column ends at 2. The last column is taken even
    // when it is hidden.
    int column = 0;
    while (column < model()->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex index = model()->index(row, column);
    setCurrentIndex(index);
    scrollTo(index);
}

void SearchGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Reported from the event because the base view's doubleClicked needs a valid cell and would
    // miss the space below the rows.
    if (event->button() == Qt::LeftButton)
        emit gridDoubleClicked();
}

} // namespace mc
