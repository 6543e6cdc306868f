#pragma once

#include "MonthlyReportOptions.h"

#include <QStringList>
#include <optional>

namespace mc {

// What the command line asks for: the window's values plus the database and the output.
struct RunnerOptions {
    // Where the report goes: the printed pages as PDF, or its rows as a workbook or as text.
    enum class Output { Pdf, Xlsx, Csv };

    QString database;
    std::optional<double> company; // the host's current company when absent
    std::optional<QString> branches; // the company's branch list when absent, one code per line
    MonthlyReportOptions report; // the company and branches are filled in once the database is open
    Output output = Output::Pdf;
    QString outputFile;

    // Reads the arguments; on a mistake returns nothing and sets error to a Portuguese message.
    static std::optional<RunnerOptions> parse(const QStringList &arguments, QString *error, bool *help);
    static QString helpText();
};

} // namespace mc
