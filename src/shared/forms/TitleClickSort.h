#pragma once

#include <QString>
#include <QStringList>

namespace mc {

// The statement lines a click on a grid's column title leaves behind: the query re-sorted,
// ascending, by that column. A statement wrapped for searching ends with the WHERE marker, the
// ORDER BY marker and the sort line; a click replaces everything from the last ORDER BY marker on
// and keeps the WHERE marker and the filter before it.
class TitleClickSort {
public:
    static const QString whereMarker; // "/* Clausula WHERE */"
    static const QString orderByMarker; // "/* Clausula ORDER BY */"

    // Index of the last line containing the ORDER BY marker; 0 when none does, so a marker on
    // the first line counts as none.
    static int orderByMarkerLine(const QStringList &lines);
    // The lines sorted by fieldName (a double quote inside the name is doubled).
    static QStringList sorted(const QStringList &lines, const QString &fieldName);
    // "ORDER BY " and the field name as a quoted identifier.
    static QString orderByLine(const QString &fieldName);
};

} // namespace mc
