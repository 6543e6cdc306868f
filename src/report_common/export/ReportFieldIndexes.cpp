/*
 * Resolves each column to its query field index before a writer reads any row; the first absent
 * field throws, so the result holds no negative index.
 */
#include "ReportFieldIndexes.h"

#include "Error.h"
#include "Query.h"

namespace mc {

std::vector<int> reportFieldIndexes(const Query &query, const std::vector<ExportColumn> &columns)
{
    std::vector<int> indexes;
    for (const ExportColumn &column : columns) {
        const int index = query.fieldIndex(column.field);
        if (index < 0)
            throw Error(QStringLiteral("A consulta do relatório não tem a coluna %1.").arg(column.field));
        indexes.push_back(index);
    }
    return indexes;
}

} // namespace mc
