#pragma once

#include "ReportHeader.h"

namespace mc {

class Query;
class Report;

// What a report run hands back: the layout with its header filled in, the query that feeds its
// rows (open, on its first row) and the header values it used. Both references belong to the
// report object that ran and stay valid until its next run.
struct PreparedReport {
    Report &report;
    Query &rows;
    ReportHeader header;
};

} // namespace mc
