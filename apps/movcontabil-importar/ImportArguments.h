#pragma once

#include "PasswordMask.h"

#include <QString>
#include <QStringList>

namespace mc {

// The command line of movcontabil-importar: --db FILE ECD.txt, or --help. --db takes its value
// as the next argument or after "="; errors come as a Portuguese message.
class ImportArguments {
public:
    static ImportArguments parse(const QStringList &arguments);
    static QString usage();

    bool helpRequested() const { return m_help; }
    // Repeats what was typed, passwords hidden.
    QString error() const { return PasswordMask::hidden(m_error); }
    const QString &database() const { return m_database; }
    const QString &ledgerFile() const { return m_ledgerFile; }

private:
    bool m_help = false;
    QString m_error;
    QString m_database;
    QString m_ledgerFile;
};

} // namespace mc
