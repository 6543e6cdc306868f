/*
 * Builds a LIKE pattern from typed text and reruns a query with it.
 */
#include "ParameterSearch.h"

#include "Query.h"
#include "SearchQueryComposer.h"

namespace mc {

QString ParameterSearch::pattern(PatternMode mode, const QString &typed)
{
    const QString u = SearchQueryComposer::trimmed(SearchQueryComposer::asciiUpper(typed));
    switch (mode) {
    case PatternMode::Contains:
        return QLatin1Char('%') + u + QLatin1Char('%');
    case PatternMode::StartsWith:
        return u + QLatin1Char('%');
    case PatternMode::EndsWith:
        // The last mode shares the return after the switch: " ab " gives "%AB".
        break;
    }
    return QLatin1Char('%') + u;
}

void ParameterSearch::apply(Query &query, PatternMode mode, const QString &typed)
{
    // The value must be bound before the query reopens, because open() runs the statement with it.
    query.paramByName(QStringLiteral("WordSearch")).setAsString(pattern(mode, typed));
    query.close();
    query.open();
}

} // namespace mc
