/*
 * Rewrites the statement of a caller's query for a clicked column and runs it again; the text and
 * parameters saved beforehand are the way back when that run fails.
 */
#include "ColumnSortToggler.h"

#include "Application.h"
#include "Dialogs.h"
#include "Error.h"
#include "Query.h"
#include "SilentAbort.h"
#include "ToggleSortComposer.h"
#include "WaitCursor.h"

namespace mc {

void ColumnSortToggler::sortBy(Query &query, const QString &field, Dialogs &dialogs)
{
    WaitCursor wait;
    const QStringList previous = query.sql();
    const std::vector<QueryParam> params = query.params();
    query.setSql({ ToggleSortComposer::compose(ToggleSortComposer::statementText(previous), field) });
    query.assignParams(params);
    try {
        query.close();
        query.open();
    } catch (const Error &) {
        dialogs.message(Dialogs::Icon::Error, Application::instance().title(),
            QStringLiteral("Erro no filtro!"), Dialogs::Ok);
        // An Error from this second open leaves the handler as it is, so the caller then gets that
        // error and not SilentAbort.
        query.setSql(previous);
        query.assignParams(params);
        query.close();
        query.open();
        throw SilentAbort();
    }
}

} // namespace mc
