#pragma once

#include <QString>

namespace mc {

// One column of a report's rows as the export writers write it.
struct ExportColumn {
    enum class Kind {
        Text, // written as it is, mended as the workbook mends texts (CellText)
        Level, // a text whose prefix tree gives the workbook row's outline level ("1.1.01" is 3)
        Number, // an integer, written as digits
        SignedAmount, // debit positive, credit negative; the workbook shows it with D and C
        PlainAmount, // a figure shown as it is, such as a period's debits or its credits
    };

    QString heading; // the workbook's heading
    QString field; // the report query's field, and the CSV file's heading
    Kind kind = Kind::Text;
};

} // namespace mc
