#pragma once

#include <QString>

namespace mc {

// Turns a technical database message (Oracle's "ORA-nnnnn: ..." or SQLite's own texts) into the
// Portuguese text shown to the user. Known errors get a fixed explanation; application errors
// (ORA-20000 to ORA-20999) show the text their raiser wrote; anything else is shown as a generic
// database failure followed by the first line of the technical text.
class ErrorMessageTranslator {
public:
    // Null (a null QString) for a null or empty message, as the server function returns null.
    static QString translate(const QString &technicalMessage);
};

} // namespace mc
