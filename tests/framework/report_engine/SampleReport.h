#pragma once

#include "MemoryRowSource.h"
#include "Report.h"

#include <memory>

// A small list report on landscape A4, shaped like the monthly report: a header with a title, the
// company from a one-row pipeline and column headings; one detail line per row (CODE, NAME,
// AMOUNT with "#,0.00;#,0.00", SIDE); a footer with the user of the main pipeline, the print
// date and "Página N de M"; a summary line. Measures (mm) are public so tests can compare.
struct SampleReport {
    static constexpr double kTop = 6.35;
    static constexpr double kLeft = 6.35;
    static constexpr double kHeaderHeight = 20.0;
    static constexpr double kDetailHeight = 4.0;
    static constexpr double kFooterHeight = 6.0;
    static constexpr double kSummaryHeight = 8.0;
    static constexpr double kAmountLeft = 120.0;
    static constexpr double kAmountWidth = 30.0;

    SampleReport();
    // Rows numbered 1..count: CODE "C<n>", NAME "Conta <n>", AMOUNT n * 1000.5 (negative for
    // even n, side "C"), USUARIO "ANA".
    void addRows(int count);
    // Detail lines that fit on one page.
    static int rowsPerPage();

    std::unique_ptr<mc::Report> report;
    mc::MemoryRowSource rows { { "CODE", "NAME", "AMOUNT", "SIDE", "USUARIO", "NOTE" } };
    mc::MemoryRowSource company { { "CGC", "NOME" } };
};
