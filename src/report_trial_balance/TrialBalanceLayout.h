#pragma once

#include "Report.h"
#include "ReportHeader.h"

#include <QImage>
#include <functional>

namespace mc {

// The trial balance's pages: landscape A4 with the family's header and footer bands, one line per
// account (classification, short code, description, opening balance, debits, credits, closing
// balance, the balances with D or C), and a closing line with the period's total debits and
// credits, marked when they differ. The header's check marks are, in order, "Desconsiderar
// movimento de encerramento do exercício", "Imprimir todos os níveis" and "Relacionar contas
// inativas"; its reference line holds the period and the options that filter.
class TrialBalanceLayout {
public:
    static constexpr const char *kPipeline = "plBalancete";

    TrialBalanceLayout();

    Report &report() { return m_report; }
    // Where the logo comes from (the current company's, by default); asked at most once.
    void setLogoSource(std::function<QImage()> source) { m_logoSource = std::move(source); }

    // Writes the header into the layout and returns it.
    Report &prepare(const ReportHeader &header);

private:
    Report m_report;
    std::function<QImage()> m_logoSource;
};

} // namespace mc
