#pragma once

#include <QString>

namespace mc {

// The file types the preview exports to, as its save dialog lists them: the PDF of the pages
// shown and, when the preview has the rows they were made from, the workbook that keeps the tree
// and the CSV file.
class PreviewExportTypes {
public:
    enum class FileType { Pdf, Workbook, Csv };

    // What a confirmed save dialog means.
    struct Target {
        QString fileName;
        FileType type = FileType::Pdf;
    };

    // The dialog's types, PDF first; without rows, PDF alone.
    static QString filter(bool withRows);
    // The dialog's type of a file type, as filter() lists it.
    static QString typeFilter(FileType type);
    // A name ending in one of the types' extensions (any case) is a file of that type; any other
    // name takes the type chosen in the dialog (PDF for an unknown one) and that type's extension.
    static Target target(const QString &fileName, const QString &selectedFilter);
};

} // namespace mc
