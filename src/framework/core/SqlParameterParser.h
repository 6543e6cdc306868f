#pragma once

#include <QString>
#include <QStringList>

namespace mc {

// Finds the named parameters of a statement text.
//
// ":NAME" is a parameter (letters, digits, '_', '$', '#'); "::" is a literal colon; a colon inside
// a '...' literal or a "..." identifier is text. Comments are not skipped, which is why a
// switched-off comment block doubles its colons.
class SqlParameterParser {
public:
    struct Result {
        QString executableText; // each parameter replaced by '?', "::" by ':'
        QStringList occurrences; // parameter name of each '?', in order
        QStringList names; // distinct names in order of first appearance (case kept)
    };

    static Result parse(const QString &text);

    // Splits a script at the semicolons that end its statements (outside quotes and comments);
    // blank pieces are dropped. Used for the embedded database, which runs one statement per call.
    static QStringList splitStatements(const QString &text);
};

} // namespace mc
