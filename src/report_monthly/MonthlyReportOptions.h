#pragma once

#include "ReportCompany.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace mc {

// The monthly report's two layouts: "Movimento" (ppRelatorio) and "Saldo" (ppRelatorioSaldo).
enum class MonthlyLayout { Movement, Balance };

// Everything the user sets in the report window, as the run takes it.
struct MonthlyReportOptions {
    ReportCompany company; // the chosen company, as the company list offers it
    QString branchText; // the branch list, one code per line
    int month = 1;
    int year = 2000;
    MonthlyLayout layout = MonthlyLayout::Movement;
    bool ignoreClosingEntries = false; // "Desconsiderar movimento de encerramento do exercício"
    bool allLevels = true; // "Imprimir Todos Níveis": sub-accounts roll up into every level
    bool filterClassification = false; // "Filtrar Classificação" by the prefix below
    QString classification;
    bool limitLevel = false; // "Imprimir até o nível" below
    int level = 1;
    bool hideWithoutMovement = true; // "Ocultar contas sem movimentação"
    bool blankCurrentMonth = false; // "Não Relacionar o Mês Atual"
    bool inactiveAccounts = false; // "Relacionar Contas Inativas"
    // The control a branch error puts the focus on.
    QPointer<QObject> branchControl;
};

} // namespace mc
