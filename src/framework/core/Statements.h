#pragma once

#include "SqlDialect.h"

#include <QStringList>

namespace mc {

// The library's statements, one resource file per statement and dialect under ":/sql/", named
// "<statement>.<dialect>.sql" so the two texts of a statement sit side by side.
class Statements {
public:
    // The statement's lines; throws mc::Error when the statement does not exist.
    static QStringList lines(const QString &statement, SqlDialect dialect);
    static QString text(const QString &statement, SqlDialect dialect);
    // Every statement name that has at least one dialect.
    static QStringList names();
};

} // namespace mc
