#pragma once

#include "ProgressControl.h"

#include <QString>

namespace mc {

struct PreparedReport;

// The trial balance as a workbook that keeps the chart's tree (OutlineWorkbook): the title, the
// company, the branches, the period with its options and the check marks above the table; the
// headings "Classificação", "Conta", "Descrição", "Saldo Anterior", "Débitos", "Créditos", "Saldo
// Atual"; each account at the outline level of its classification. Every amount is a signed
// number shown with D or C (credits are credit amounts, so they show with C), then the period's
// totals on a last line, with the warning when they differ.
class TrialBalanceWorkbook {
public:
    static void write(
        const PreparedReport &prepared, const QString &fileName, const ProgressControl &control = {});
};

} // namespace mc
