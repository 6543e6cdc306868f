/*
 * Rewrites a statement's lines so that they end with the ORDER BY marker and the sort line of the
 * chosen field, leaving the caller's list unchanged.
 */
#include "TitleClickSort.h"

namespace mc {

const QString TitleClickSort::whereMarker = QStringLiteral("/* Clausula WHERE */");
const QString TitleClickSort::orderByMarker = QStringLiteral("/* Clausula ORDER BY */");

int TitleClickSort::orderByMarkerLine(const QStringList &lines)
{
    int last = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(orderByMarker))
            last = i;
    }
    return last;
}

QString TitleClickSort::orderByLine(const QString &fieldName)
{
    QString quoted = fieldName;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("ORDER BY \"%1\"").arg(quoted);
}

QStringList TitleClickSort::sorted(const QStringList &lines, const QString &fieldName)
{
    QStringList result = lines;
    const int marker = orderByMarkerLine(lines);
    if (marker != 0)
        result.erase(result.begin() + marker, result.end());
    else
        result << whereMarker;
    result << orderByMarker << orderByLine(fieldName);
    return result;
}

} // namespace mc
