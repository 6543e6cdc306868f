/*
 * Gets a report's default job by handing its own option reader a command line without options.
 */
#include "ReportUnit.h"

#include "Error.h"

#include <QCommandLineParser>

namespace mc {

ReportJob ReportUnit::defaultJob() const
{
    QCommandLineParser parser;
    parser.addOptions(options);
    // The first entry counts as the program name.
    parser.parse({ QStringLiteral("demo") });
    QString error;
    std::optional<ReportJob> job = readOptions(parser, &error);
    if (!job)
        throw Error(error);
    return *job;
}

} // namespace mc
