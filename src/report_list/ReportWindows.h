#pragma once

class TF_Print_Form5;

namespace mc {

struct ReportUnit;

// Creates a report's parameter window, owned by the application's hidden window; the report's
// form reference points at it until it is destroyed.
using ReportWindowFactory = TF_Print_Form5 *(*)();

// The window of a report of the program's list.
ReportWindowFactory reportWindow(const ReportUnit &unit);

} // namespace mc
