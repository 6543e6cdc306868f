#pragma once

#include "ProgressControl.h"

#include <QString>

namespace mc {

class Query;

// The print base form's workbook: writes every field of a query to the worksheet "Relatório",
// each cell typed by its field's data type (SpreadsheetCell::byFieldType), under a header row of
// field names, with no column widths of its own.
//
// The workbook lives as long as its form and gathers worksheets: every write adds one more empty
// worksheet after "Relatório" ("Sheet2", "Sheet3", ...), so the n-th export through one form
// writes "Relatório" followed by n empty worksheets.
//
// The query is moved to its first record and left at its end. Failures raise mc::Error and leave
// any existing file as it was.
class ReportWorkbook {
public:
    static const QString &sheetName();

    void setFileName(const QString &fileName) { m_fileName = fileName; }
    const QString &fileName() const { return m_fileName; }
    // Empty worksheets the next file will carry after "Relatório", before the next write.
    int addedWorksheets() const { return m_addedWorksheets; }

    // Writes query to fileName(), replacing the file when it exists. control sees the rows written;
    // a cancel ends the write with mc::SilentAbort and leaves no file.
    void write(Query &query, const ProgressControl &control = {});

private:
    QString m_fileName;
    int m_addedWorksheets = 0;
};

} // namespace mc
