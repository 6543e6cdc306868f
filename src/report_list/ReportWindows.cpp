/*
 * Finds the function that creates a report's window by position: the macro list that fills
 * programReports() also fills the table here, so index i means the same report in both.
 */
#include "ReportWindows.h"

#include "ProgramReportList.h"
#include "ProgramReports.h"

#include <cassert>

class TF_Print_Form5;

#define MC_DECLARE_WINDOW(folder)                                                                            \
    namespace mc::folder {                                                                                   \
    TF_Print_Form5 *createWindow();                                                                          \
    }
MC_PROGRAM_REPORTS(MC_DECLARE_WINDOW)

namespace mc {

ReportWindowFactory reportWindow(const ReportUnit &unit)
{
#define MC_LIST_WINDOW(folder) &mc::folder::createWindow,
    // In the list's order, as programReports().
    static const ReportWindowFactory windows[] = { MC_PROGRAM_REPORTS(MC_LIST_WINDOW) };
    const std::vector<const ReportUnit *> &reports = programReports();
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // The address decides, not the id, so a copy of a unit matches nothing.
        if (reports[i] == &unit)
            return windows[i];
    }
    // With NDEBUG defined the assert vanishes and the caller gets null.
    assert(false && "a report outside the program's list");
    return nullptr;
}

} // namespace mc
