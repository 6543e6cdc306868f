#pragma once

#include <QStringList>

namespace mc {

class Query;

// The selection rules of the multi-selection dialog over its query's rows. Ticks are edits of the
// SEL field held in the query's cache (cached updates on); they never reach the database.
class SelectionResults {
public:
    enum class TickAction { Tick, Untick, Invert };

    // Sets SEL of every row of the query (all rows fetched) to 1, to 0, or to its opposite.
    static void applyToAll(Query &query, int selField, TickAction action);
    static bool isTicked(const Query &query, int row, int selField);

    // The texts of field resultField (0-based; a null value gives an empty text) of every ticked
    // row in the query's order, or of the only row when the query has exactly one, ticked or not.
    static QStringList ticked(Query &query, int selField, int resultField);
    // The text of field resultField of row currentRow; an empty text when there is no such row.
    static QStringList current(Query &query, int currentRow, int resultField);
};

} // namespace mc
