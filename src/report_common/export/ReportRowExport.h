#pragma once

#include "ExportColumn.h"
#include "ProgressControl.h"
#include "ReportWorkbookWriter.h"

#include <QString>

#include <vector>

namespace mc {

class Query;

// What a report's run gives the outputs made from its rows, whatever the report: the query the
// pages were made from and how its rows are written as CSV and as the workbook that keeps the
// tree. The runner writes a fresh run through it; the preview writes the rows it shows, read again
// from their first one, without a new query. The query belongs to the report object that ran and
// stays valid until its next run.
struct ReportRowExport {
    Query *rows = nullptr;
    std::vector<ExportColumn> csvColumns;
    ReportWorkbookWriter::Layout workbook;

    // Whether there are rows to write (a run made them).
    bool isEmpty() const { return rows == nullptr; }

    // Written atomically through ReportCsvWriter and ReportWorkbookWriter: a failure raises
    // mc::Error and a control's cancel mc::SilentAbort, leaving an existing file as it was.
    void writeCsv(const QString &fileName, const ProgressControl &control = {}) const;
    void writeWorkbook(const QString &fileName, const ProgressControl &control = {}) const;
};

} // namespace mc
