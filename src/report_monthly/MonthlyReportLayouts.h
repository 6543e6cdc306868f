#pragma once

#include "Report.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace mc {

// The four options the report's header shows as check marks, in print order.
struct HeaderCheckMarks {
    bool desconsiderarEncerramento = false;
    bool todosNiveis = true;
    bool naoRelacionarMesAtual = false;
    bool contasInativas = false;
};

// The two layouts of the monthly report: "Movimento" (ppRelatorio) and "Saldo"
// (ppRelatorioSaldo), landscape A4, one line per account with twelve month columns from the
// oldest on the left to the base month on the right.
class MonthlyReportLayouts {
public:
    static constexpr const char *kMovementPipeline = "ppBDEPipeline1";
    static constexpr const char *kBalancePipeline = "ppBDEPipeline3";
    static constexpr const char *kCompanyPipeline = "ppBDEPipeline2";
    static const QString kWarningPrefix;
    static const QString kWarningSuffix;

    MonthlyReportLayouts();

    Report &ppRelatorio() { return m_movement; }
    Report &ppRelatorioSaldo() { return m_balance; }

    // Where the logo comes from (the current company's, by default); asked at most once per
    // layout for the life of these layouts.
    void setLogoSource(std::function<QImage()> source) { m_logoSource = std::move(source); }
    // The check marks are read from here every time a layout starts printing.
    void setCheckMarksSource(std::function<HeaderCheckMarks()> source) { m_checkMarks = std::move(source); }

    // Month headings of one layout, from offset 11 (oldest) to offset 0 (base month).
    static void setMonthHeadings(Report &layout, const QStringList &oldestFirst);
    // Shows or hides the pending-release warning in both layouts and moves the headers to fit.
    // A null text hides it.
    void arrangeHeaders(const QString &pendingDays);

private:
    void beforePrint(Report &layout, const QString &image, const std::array<QString, 4> &checkBoxes);

    Report m_movement;
    Report m_balance;
    std::function<QImage()> m_logoSource;
    std::function<HeaderCheckMarks()> m_checkMarks;
};

} // namespace mc
