#pragma once

#include "Query.h"

#include <QObject>
#include <functional>

namespace mc {

// The queries of the monthly report window, each holding its statement in the connection's
// dialect. The two report queries switch on their roll-up block just before they open.
class MonthlyReportQueries : public QObject {
    Q_OBJECT
public:
    explicit MonthlyReportQueries(QObject *parent = nullptr);

    Query Q_Empresa;
    Query Q_Filial;
    Query Q_Id;
    Query Q_Liberacao;
    Query Q_Relatorio;
    Query Q_RelatorioSaldo;

    // Loads every statement; needs "Data_Base" to be reachable.
    void load();
    // Whether sub-accounts roll up into every level ("Imprimir Todos Níveis"), read when a report
    // query opens.
    void setRollUpSource(std::function<bool()> source) { m_rollUp = std::move(source); }

private:
    void beforeOpen(Query &query);

    std::function<bool()> m_rollUp;
};

} // namespace mc
