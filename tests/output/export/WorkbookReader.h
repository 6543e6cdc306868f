#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Reads a workbook back with a real reader (openpyxl, through the system's Python), so tests see
// what a user's spreadsheet program would see.
struct WorkbookCell {
    // openpyxl's data type: "s" text, "n" number, "d" date.
    QString type;
    // Texts as QString, numbers as double, dates as QDateTime.
    QVariant value;
    QString numberFormat;
};

struct WorkbookSheet {
    QString name;
    // By cell reference, "A1"; empty cells are absent.
    QHash<QString, WorkbookCell> cells;
    // Widths set on columns, by column letter; columns of the standard width are absent.
    QHash<QString, double> widths;
};

class WorkbookReader {
public:
    // Empty when the reader can run; otherwise why not, for a skip message.
    static QString unavailableReason();
    // The sheets of fileName in order; fails the current test and returns nothing when the file
    // does not read.
    static std::optional<QList<WorkbookSheet>> read(const QString &fileName);
};
