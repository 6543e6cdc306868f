#pragma once

#include "DataSetOptions.h"
#include "PasswordMask.h"

#include <QString>
#include <QStringList>

namespace mc {

// The command line of movcontabil-gerar:
//   --saida FILE --contas N --linhas N --filiais N --meses N --semente N [--ecd --ano N], or --help.
// Each option takes its value as the next argument or after "=". Unknown options, missing values
// and values that are not whole numbers are errors with a Portuguese message.
class GeneratorArguments {
public:
    static GeneratorArguments parse(const QStringList &arguments);
    static QString usage();

    bool helpRequested() const { return m_help; }
    // Repeats what was typed, passwords hidden.
    QString error() const { return PasswordMask::hidden(m_error); }
    const QString &outputPath() const { return m_output; }
    const DataSetOptions &options() const { return m_options; }
    // --ecd: an ECD book of the year --ano (default: last year) instead of a database.
    bool ecdBook() const { return m_ecd; }
    int year() const { return m_year; }

private:
    bool m_help = false;
    QString m_error;
    QString m_output;
    DataSetOptions m_options;
    bool m_ecd = false;
    int m_year = 0;
};

} // namespace mc
