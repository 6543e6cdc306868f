#pragma once

#include <QString>

namespace mc {

class ReportLayout;

// The printed list of posting inconsistencies "Relação Inconsistências Contabilização": A4
// portrait; a header with the company and period captions (labels pplbEmpresa and pplbPeriodo,
// filled before printing) and the column titles; one detail band per row of the pipeline
// "Q_Relatorio" whose error description is a memo that prints the whole text over as many lines
// as it needs; a footer with the issue date and the page number. Positions are the layout's own,
// given in micrometres from the left edge of the printable area.
class InconsistenciaReportLayout {
public:
    static const QString pipeline; // "Q_Relatorio"

    // Fills an empty layout.
    static void build(ReportLayout &layout);
};

} // namespace mc
