#pragma once

#include "Query.h"

#include <QObject>

namespace mc {

// The trial balance's statement, in the connection's dialect.
class TrialBalanceQueries : public QObject {
    Q_OBJECT
public:
    explicit TrialBalanceQueries(QObject *parent = nullptr);

    // One row per listed account in chart order, with the period's closing totals on every row.
    Query Q_Balancete;

    // Loads the statement; needs "Data_Base" to be reachable.
    void load();
    // Opens the rows with the roll-up block chosen: with allLevels every account sums its
    // sub-accounts ("Imprimir todos os níveis"), without it only its own lines.
    Query &openRows(bool allLevels);
};

} // namespace mc
