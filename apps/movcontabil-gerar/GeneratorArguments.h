#pragma once

#include "DataSetOptions.h"

#include <QString>
#include <QStringList>

namespace mc {

// The command line of movcontabil-gerar:
//   --saida FILE --contas N --linhas N --filiais N --meses N --semente N, or --help.
// Each option takes its value as the next argument or after "=". Unknown options, missing values
// and values that are not whole numbers are errors with a Portuguese message.
class GeneratorArguments
{
public:
    static GeneratorArguments parse(const QStringList &arguments);
    static QString usage();

    bool helpRequested() const { return m_help; }
    const QString &error() const { return m_error; }
    const QString &outputPath() const { return m_output; }
    const DataSetOptions &options() const { return m_options; }

private:
    bool m_help = false;
    QString m_error;
    QString m_output;
    DataSetOptions m_options;
};

} // namespace mc
