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
    // Outline levels of rows, by row number from 1; rows at level 0 are absent.
    QHash<int, int> rowLevels;
    // The first cell that scrolls ("C9"), empty without frozen panes.
    QString frozenAt;
    // The range under filter buttons ("A8:O20"), empty without.
    QString autoFilter;
    // Outline buttons below their groups (the default) or above.
    bool summaryBelow = true;
    // Print set-up: "landscape" or "portrait" (empty when unset), the paper code ("9" is A4), the
    // rows repeated on every page ("8:8"), fitted to one page wide, the footer's centre text.
    QString orientation;
    QString paperSize;
    QString printTitleRows;
    bool fitToWidth = false;
    QString footer;
};

class WorkbookReader {
public:
    // Empty when the reader can run; otherwise why not, for a skip message.
    static QString unavailableReason();
    // The sheets of fileName in order; fails the current test and returns nothing when the file
    // does not read.
    static std::optional<QList<WorkbookSheet>> read(const QString &fileName);
};
