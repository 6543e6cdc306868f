#pragma once

#include "ReportUnit.h"

#include <QCommandLineOption>
#include <QStringList>
#include <optional>

namespace mc {

// What the command line asks for: the report with its own options read into a job, the
// database, the company and branches, and the output.
struct RunnerOptions {
    QString database;
    std::optional<qint64> company; // the host's current company when absent
    std::optional<QString> branches; // the company's branch list when absent, one code per line
    const ReportUnit *report = nullptr; // --relatorio; the list's first report when absent
    ReportJob job;
    ReportOutput output = ReportOutput::Pdf;
    QString outputFile;

    // Reads the arguments; on a mistake returns nothing and sets error to a Portuguese message.
    static std::optional<RunnerOptions> parse(const QStringList &arguments, QString *error, bool *help);
    // Every option the runner knows: the shared ones and those of every report.
    static QList<QCommandLineOption> knownOptions();
    static QString helpText();
};

} // namespace mc
