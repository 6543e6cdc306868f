#include "ReportOptions.h"

namespace mc::test {

MonthlyReportOptions ReportOptions::runOptions() const
{
    MonthlyReportOptions run;
    run.company.code = company;
    run.branchText = branchLines.join(QLatin1Char('\n'));
    run.month = month;
    run.year = year;
    run.layout = balanceLayout ? MonthlyLayout::Balance : MonthlyLayout::Movement;
    run.ignoreClosingEntries = desconsiderarEncerramento;
    run.allLevels = todosNiveis;
    run.filterClassification = classificacao.has_value();
    run.classification = classificacao.value_or(QString());
    run.limitLevel = nivel.has_value();
    run.level = nivel.value_or(1);
    run.hideWithoutMovement = ocultarSemMovimento;
    run.blankCurrentMonth = naoRelacionarMesAtual;
    run.inactiveAccounts = contasInativas;
    return run;
}

} // namespace mc::test
