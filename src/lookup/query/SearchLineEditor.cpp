/*
 * Finds marker lines in a wrapped statement and replaces what stands between or after them. Both
 * edits return a new list with its markers in place, so searches and sorts can follow each other
 * in any order.
 */
#include "SearchLineEditor.h"

#include "SearchQueryComposer.h"

namespace mc {

bool SearchLineEditor::holdsMarker(const QString &line, const QString &marker)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote stays inside; the text runs to the quote that closes it.
            qsizetype end = i + 1;
            while (end < n) {
                if (line.at(end) == c) {
                    if (end + 1 < n && line.at(end + 1) == c) {
                        // In 'a''b' the pair is stepped over together, so the scan goes on to the
                        // quote after b.
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // For a quote that never closes, end is n, so the rest of the line counts as quoted
            // and no marker is found there.
            i = end + 1;
            continue;
        }
        if (QStringView(line).mid(i).startsWith(marker))
            return true;
        ++i;
    }
    return false;
}

int SearchLineEditor::lastLineWith(const QStringList &lines, const QString &marker)
{
    int found = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (holdsMarker(lines.at(i), marker))
            found = i;
    }
    return found;
}

QStringList SearchLineEditor::withFilter(QStringList lines, const QString &filterLine)
{
    const int w = lastLineWith(lines, SearchQueryComposer::whereMarker());
    const int o = lastLineWith(lines, SearchQueryComposer::orderByMarker());
    if (o - w > 0)
        lines.remove(w, o - w);
    lines.insert(w, SearchQueryComposer::whereMarker());
    lines.insert(w + 1, filterLine);
    return lines;
}

QStringList SearchLineEditor::withSort(QStringList lines, const QString &field)
{
    const int p = lastLineWith(lines, SearchQueryComposer::orderByMarker());
    lines.remove(p, lines.size() - p);
    lines << SearchQueryComposer::orderByMarker() << SearchQueryComposer::sortLine(field);
    return lines;
}

} // namespace mc
