#pragma once

#include "MemoryRowSource.h"
#include "Report.h"

#include <memory>

// A short list report on portrait A4 for the preview: a title in the header and one line per
// row ("Linha <n>") in a tall detail band, so a handful of rows fills several pages.
struct SmallReport {
    static constexpr double kMargin = 10.0;
    static constexpr double kHeaderHeight = 20.0;
    static constexpr double kDetailHeight = 25.0;

    explicit SmallReport(int pages);
    // Detail lines that fit on one page.
    static int rowsPerPage();

    std::unique_ptr<mc::Report> report;
    mc::MemoryRowSource rows { { "LINHA" } };
};
