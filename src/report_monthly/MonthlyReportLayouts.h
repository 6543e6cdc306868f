#pragma once

#include "MonthlyReportOptions.h"
#include "Report.h"
#include "ReportHeader.h"

#include <QImage>
#include <QString>
#include <functional>

namespace mc {

// The two layouts of the monthly report: "Movimento" (ppRelatorio) and "Saldo"
// (ppRelatorioSaldo), landscape A4, one line per account with twelve month columns from the
// oldest on the left to the base month on the right. The header takes its values from a
// ReportHeader; its check marks are, in order, "Desconsiderar movimento de encerramento do
// exercício", "Imprimir Todos Níveis", "Não Relacionar o Mês Atual" and "Relacionar Contas
// Inativas".
class MonthlyReportLayouts {
public:
    static constexpr const char *kMovementPipeline = "ppBDEPipeline1";
    static constexpr const char *kBalancePipeline = "ppBDEPipeline3";
    static const QString kWarningPrefix;
    static const QString kWarningSuffix;

    MonthlyReportLayouts();

    Report &ppRelatorio() { return m_movement; }
    Report &ppRelatorioSaldo() { return m_balance; }
    Report &layout(MonthlyLayout which) { return which == MonthlyLayout::Movement ? m_movement : m_balance; }

    // Where the logo comes from (the current company's, by default); asked at most once per
    // layout for the life of these layouts.
    void setLogoSource(std::function<QImage()> source) { m_logoSource = std::move(source); }

    // Writes the header into the layout, shows the pending-release warning when the header has
    // days for it (moving the column headings down to make room) and returns the layout.
    Report &prepare(MonthlyLayout which, const ReportHeader &header);

private:
    void fetchLogo(Report &layout);

    Report m_movement;
    Report m_balance;
    std::function<QImage()> m_logoSource;
};

} // namespace mc
