/*
 * Renames a single key in shortcut texts and returns a null QString for the rest, so Qt asks the
 * next translator.
 */
#include "KeyNameTranslator.h"

#include <cstring>

namespace mc {

QString KeyNameTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText || std::strcmp(context, "QShortcut") != 0)
        return QString();
    if (std::strcmp(sourceText, "Return") == 0)
        return QStringLiteral("Enter");
    return QString();
}

} // namespace mc
