#pragma once

#include "SqlDialect.h"

#include <QStringList>

namespace mc {

// The library's statements, one resource file per statement and dialect, named
// ":/sql/<folder>/<name>.<dialect>.sql" so the texts of a statement sit side by side. A statement is
// named by its folder below src/ and its name, "report_monthly/Q_Empresa": each folder owns its
// names, and a bare name finds nothing.
class Statements {
public:
    // The statement's lines; throws mc::Error when the statement does not exist.
    static QStringList lines(const QString &statement, SqlDialect dialect);
    static QString text(const QString &statement, SqlDialect dialect);
    // Every statement that has at least one dialect, by its qualified name.
    static QStringList names();
};

} // namespace mc
