#pragma once

#include "ReportCompany.h"
#include "ReportProgress.h"

#include <QCommandLineOption>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class QCommandLineParser;

namespace mc {

// What a report run without windows writes.
enum class ReportOutput { Pdf, Xlsx, Csv };

// What every run without windows starts from, whatever the report: the company and the branch
// list chosen as the report window chooses them, the connection, and the output.
struct ReportRequest {
    ReportCompany company;
    QString branchText; // one branch code per line
    QSqlDatabase connection; // the one "Data_Base" is attached to
    ReportOutput output = ReportOutput::Pdf;
    QString outputFile;
    ReportProgress &progress;
};

// A run with the report's own options read; it raises mc::UserError, mc::DatabaseError or
// mc::Error as the report window would show them.
using ReportJob = std::function<void(const ReportRequest &request)>;

// A report of the program as the host library, the plug-in, the runner and the demo host see it.
// Its window is not here: the report's window target supplies it (see ReportWindows.h), so that
// what runs without windows never links them.
struct ReportUnit {
    QString id; // the runner's --relatorio value: "mensal"
    QString title; // the window's caption: "Movimento Contábil - Mensal"
    QString fileStem; // the name a file of the report starts with: "movimento-contabil"
    const char *entryPoint = nullptr; // the exported function the host calls by name
    // The runner's options of this report alone, beside the shared --db, --empresa, --filiais,
    // --pdf, --xlsx and --csv; an option may be shared with another report.
    QList<QCommandLineOption> options;
    QString usage; // the help lines of those options
    QList<ReportOutput> outputs;
    // Reads the report's options from a parsed command line into a job; on a mistake, returns
    // nothing and sets error to a Portuguese message. A command line with none of its options
    // gives the window's defaults.
    std::function<std::optional<ReportJob>(const QCommandLineParser &parser, QString *error)> readOptions;

    // The job of the report window's defaults: what the demo host renders without a screen.
    ReportJob defaultJob() const;
};

} // namespace mc
