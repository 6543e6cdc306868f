#pragma once

#include <QString>
#include <QStringList>

namespace mc {

// Edits the lines that follow a wrapped statement: the filter between the WHERE and ORDER BY
// markers, and the sort after the ORDER BY marker. Works on any line list, whatever its length.
//
// A line holds a marker when the marker's text stands in it outside quotes, so a typed text that
// repeats a marker inside the filter's literal is never taken for one. Line 0 is the statement's
// own first line: a marker there counts as none, as it would in a line list without markers.
class SearchLineEditor {
public:
    // Index of the last line holding marker outside quotes; 0 when there is none.
    static int lastLineWith(const QStringList &lines, const QString &marker);
    // True when marker stands in line outside '...' literals and "..." identifiers.
    static bool holdsMarker(const QString &line, const QString &marker);

    // Replaces the previous filter (or none) with filterLine, keeping every line after the
    // ORDER BY marker, so a search keeps the current sort and never adds a second filter.
    static QStringList withFilter(QStringList lines, const QString &filterLine);
    // Drops everything from the ORDER BY marker on, then appends the marker and the sort line for
    // field, ascending. The filter stays.
    static QStringList withSort(QStringList lines, const QString &field);
};

} // namespace mc
