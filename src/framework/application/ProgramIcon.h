#pragma once

#include <QIcon>

namespace mc {

// The program's icon (a ledger page with a month's bars), drawn at build time from the package's
// SVG into PNG files of the sizes window systems ask for and kept as resources, so it shows in any
// process without an SVG plug-in.
class ProgramIcon {
public:
    static QIcon icon();
};

} // namespace mc
