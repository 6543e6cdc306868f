#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

namespace mc {

// Reads a command line the way QCommandLineParser does (long options as --name or -name, values
// after a blank or an equals sign, "--" ending the options) and tells its first mistake in
// Portuguese, so no program shows the parser's own English texts.
class CommandLineCheck {
public:
    // arguments includes the program name. Empty when every option is known, has a value exactly
    // when it takes one and, when it takes one, is given once.
    static QString firstProblem(const QStringList &arguments, const QList<QCommandLineOption> &options);

    // Only the check for an option that takes a value and is given more than once (a parser would
    // silently keep the last value), for programs that read the rest of their line themselves.
    // Unknown options are left to that reading.
    static QString repeatedOption(const QStringList &arguments, const QList<QCommandLineOption> &options);
};

} // namespace mc
