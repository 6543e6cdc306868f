#pragma once

#include <QString>

namespace mc {

class Dialogs;
class Query;

// Re-sorts a query that holds its caller's own statement by a clicked column, toggling between
// ascending and descending (ToggleSortComposer), and keeps the values of bound parameters across
// the change of text.
//
// When the sorted statement fails to run, the user is told "Erro no filtro!", the previous text is
// put back and run again, and the click ends silently (mc::SilentAbort).
class ColumnSortToggler {
public:
    static void sortBy(Query &query, const QString &field, Dialogs &dialogs);
};

} // namespace mc
