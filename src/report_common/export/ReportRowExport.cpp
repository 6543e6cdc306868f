/*
 * Both outputs get their query through one check, which throws when no run has supplied rows and
 * comes before the CSV's AtomicFile is constructed. The query then goes to its writer, which
 * starts from the first row.
 */
#include "ReportRowExport.h"

#include "AtomicFile.h"
#include "Error.h"
#include "ReportCsvWriter.h"

namespace mc {

namespace {

Query &rowsOf(const ReportRowExport &rowExport)
{
    if (rowExport.isEmpty())
        throw Error(QStringLiteral("Não há linhas do relatório para exportar."));
    return *rowExport.rows;
}

} // namespace

void ReportRowExport::writeCsv(const QString &fileName, const ProgressControl &control) const
{
    Query &query = rowsOf(*this);
    AtomicFile file(fileName);
    ReportCsvWriter::write(query, csvColumns, file, control);
}

void ReportRowExport::writeWorkbook(const QString &fileName, const ProgressControl &control) const
{
    ReportWorkbookWriter::write(rowsOf(*this), workbook, fileName, control);
}

} // namespace mc
