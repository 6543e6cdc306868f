/*
 * Joins the shown and the technical message into one text with CR LF line ends.
 */
#include "ErrorClipboardText.h"

#include <QStringList>

namespace mc {

QString ErrorClipboardText::build(const QString &shownText, const QString &technicalMessage)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString shownLines;
    if (!shownText.isEmpty()) {
        // For "A", LF, "B" this gives A and B each ended by CR LF; the entry's own line end and
        // the empty entry then leave two blank lines before the second header.
        const QStringList lines = shownText.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            shownLines += line + lineBreak;
    }
    const QStringList entries = { QStringLiteral("****** Mensagem Exibida ******"), shownLines, QString(),
        QStringLiteral("****** Mensagem Técnica ******"), technicalMessage };
    QString text;
    for (const QString &entry : entries)
        text += entry + lineBreak;
    return text;
}

} // namespace mc
