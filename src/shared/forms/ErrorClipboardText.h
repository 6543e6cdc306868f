#pragma once

#include <QString>

namespace mc {

// The text the error dialog copies for support: the shown message under one header and the
// technical one under another, every entry followed by CR LF:
//   "****** Mensagem Exibida ******", the shown lines (each ended by CR LF), an empty entry,
//   "****** Mensagem Técnica ******", the technical message.
class ErrorClipboardText {
public:
    // shownText is the message area's whole text, its lines separated by LF (an empty text has
    // no lines).
    static QString build(const QString &shownText, const QString &technicalMessage);
};

} // namespace mc
