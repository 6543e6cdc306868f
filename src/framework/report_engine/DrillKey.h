#pragma once

#include <QString>

namespace mc {

// Where a printed amount came from, as the report that printed it names it: the row (an account,
// for example) and the column (a month). Opaque to the engine.
struct DrillKey {
    QString row;
    QString column;

    bool operator==(const DrillKey &other) const = default;
};

} // namespace mc
