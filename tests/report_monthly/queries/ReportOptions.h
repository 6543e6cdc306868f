#pragma once

#include "MonthlyReportOptions.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace mc::test {

// What the user sets in the report window, as the run reads it from the controls.
struct ReportOptions {
    int company = 1; // the chosen company
    QStringList branchLines; // the branch memo, one line each, as typed
    int month = 6; // "Mês Base"
    int year = 2024; // "Ano"
    bool balanceLayout = false; // "Saldo" instead of "Movimento"
    bool ignoreClosingEntries = false;
    bool allLevels = true;
    std::optional<QString> classification; // set when "Filtrar Classificação" is ticked
    std::optional<int> level; // set when "Imprimir até o nível" is ticked
    bool hideWithoutMovement = true;
    bool blankCurrentMonth = false;
    bool inactiveAccounts = false; // "Relacionar Contas Inativas"

    // The same choices as the report run takes them; the company carries only its code.
    MonthlyReportOptions runOptions() const;
};

} // namespace mc::test
