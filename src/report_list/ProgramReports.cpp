/*
 * Expands the one list of report folders twice, to declare each folder's unit() and to collect the
 * addresses of what they return, and searches the result from front to back.
 */
#include "ProgramReports.h"

#include "ProgramReportList.h"

#include <cstring>

#define MC_DECLARE_UNIT(folder)                                                                              \
    namespace mc::folder {                                                                                   \
    const ReportUnit &unit();                                                                                \
    }
MC_PROGRAM_REPORTS(MC_DECLARE_UNIT)

namespace mc {

const std::vector<const ReportUnit *> &programReports()
{
#define MC_LIST_UNIT(folder) &mc::folder::unit(),
    // Filled on the first call and kept until the program ends, so each unit() must return an
    // object that lasts as long.
    static const std::vector<const ReportUnit *> reports = { MC_PROGRAM_REPORTS(MC_LIST_UNIT) };
    return reports;
}

const ReportUnit *findReport(const QString &id)
{
    for (const ReportUnit *unit : programReports()) {
        if (unit->id == id)
            return unit;
    }
    return nullptr;
}

const ReportUnit *findReportByEntryPoint(const char *entryPoint)
{
    for (const ReportUnit *unit : programReports()) {
        // Compares characters, as equal names may lie at different addresses; neither pointer may
        // be null.
        if (std::strcmp(unit->entryPoint, entryPoint) == 0)
            return unit;
    }
    return nullptr;
}

} // namespace mc
