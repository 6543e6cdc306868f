#pragma once

#include "MonthlyReportOptions.h"
#include "Query.h"

#include <QObject>

namespace mc {

// The queries of the monthly report window, each holding its statement in the connection's
// dialect.
class MonthlyReportQueries : public QObject {
    Q_OBJECT
public:
    explicit MonthlyReportQueries(QObject *parent = nullptr);

    Query Q_Liberacao;
    Query Q_Relatorio;
    Query Q_RelatorioSaldo;

    // Loads every statement; needs "Data_Base" to be reachable.
    void load();
    Query &reportQuery(MonthlyLayout layout);
    // Opens the layout's report query with its roll-up block chosen: with allLevels every account
    // sums its sub-accounts ("Imprimir Todos Níveis"), without it only its own postings.
    Query &openReport(MonthlyLayout layout, bool allLevels);
};

} // namespace mc
