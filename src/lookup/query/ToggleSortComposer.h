#pragma once

#include <QString>
#include <QStringList>

namespace mc {

// The text of a caller's own statement (no markers) re-sorted by a clicked column, toggling
// between ascending and descending on repeated clicks of the same column.
//
// The statement is split at its first "where" and first "order by" (found without regard to case,
// cut from the text as written); the direction comments the composed text carries are what the
// next click reads. Text the split cannot take apart fails to run, and the caller recovers.
class ToggleSortComposer {
public:
    // The statement text as the split reads it: every line followed by a line break.
    static QString statementText(const QStringList &lines);
    // The new one-line text for a click on field, from s as statementText() gives it.
    static QString compose(const QString &s, const QString &field);
};

} // namespace mc
