/*
 * Reads and edits the tick field of a query's rows and turns the chosen rows into result texts,
 * fetching rows first because the query loads them in portions.
 */
#include "SelectionResults.h"

#include "Query.h"

namespace mc {

namespace {

// Rows arrive as the grid scrolls; a row the caller names may not have been fetched yet.
void fetchUpTo(Query &query, int row)
{
    // Asks for just the shortfall: row 9 with 4 rows fetched requests 6. A fetch that brings
    // nothing ends the loop, so the row may still not exist afterwards.
    while (row >= query.fetchedRowCount() && query.fetchMore(row + 1 - query.fetchedRowCount()) > 0) { }
}

} // namespace

void SelectionResults::applyToAll(Query &query, int selField, TickAction action)
{
    query.fetchAll();
    for (int row = 0; row < query.fetchedRowCount(); ++row) {
        int value = 1;
        // Invert reads the row's present tick before the write below replaces it.
        if (action == TickAction::Untick || (action == TickAction::Invert && isTicked(query, row, selField)))
            value = 0;
        query.setValueAt(row, selField, value);
    }
}

bool SelectionResults::isTicked(const Query &query, int row, int selField)
{
    return query.fieldAt(row, selField).asInteger() == 1;
}

QStringList SelectionResults::ticked(Query &query, int selField, int resultField)
{
    query.fetchAll();
    QStringList texts;
    const int rows = query.fetchedRowCount();
    for (int row = 0; row < rows; ++row) {
        if (rows == 1 || isTicked(query, row, selField))
            texts << query.fieldAt(row, resultField).asString();
    }
    return texts;
}

QStringList SelectionResults::current(Query &query, int currentRow, int resultField)
{
    fetchUpTo(query, currentRow);
    return { query.fieldAt(currentRow, resultField).asString() };
}

} // namespace mc
