#pragma once

#include "PreparedReport.h"
#include "TrialBalanceOptions.h"

namespace mc {

class TrialBalanceLayout;
class TrialBalanceQueries;

// The trial balance run, one way: options in, a prepared report out. It writes the branch list
// under key 1 of the keyed value list, binds the statement's parameters, opens the rows and fills
// the header into the layout. It needs no window.
class TrialBalanceRun {
public:
    TrialBalanceRun(TrialBalanceQueries &queries, TrialBalanceLayout &layout)
        : m_queries(queries)
        , m_layout(layout)
    {
    }

    // A bad branch list raises mc::UserError (focus on options.branchControl); a bad month or a
    // period that ends before it starts raises mc::UserError (focus on options.periodControl);
    // database errors propagate.
    PreparedReport execute(const TrialBalanceOptions &options);

    // "01/2025 a 03/2025", then the options that filter.
    static QString reference(const TrialBalanceOptions &options);

private:
    void bindParameters(const TrialBalanceOptions &options, qint64 headOffice);

    TrialBalanceQueries &m_queries;
    TrialBalanceLayout &m_layout;
};

} // namespace mc
