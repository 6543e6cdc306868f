#pragma once

#include "ExportColumn.h"

#include <vector>

namespace mc {

class Query;

// The query's field index of each column, in column order. A field the query lacks raises
// mc::Error naming it.
std::vector<int> reportFieldIndexes(const Query &query, const std::vector<ExportColumn> &columns);

} // namespace mc
