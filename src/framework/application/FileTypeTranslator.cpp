/*
 * Looks up the Portuguese name in a short fixed table, keyed by Qt's English source text.
 */
#include "FileTypeTranslator.h"

#include <cstring>

namespace mc {

namespace {

const struct {
    const char *source;
    const char *portuguese;
} kTypeNames[] = {
    { "Folder", "Pasta" },
    { "File Folder", "Pasta de arquivos" },
    { "Drive", "Unidade" },
    { "File", "Arquivo" },
    { "Shortcut", "Atalho" },
    { "Unknown", "Desconhecido" },
};

} // namespace

QString FileTypeTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    // Other contexts get a null QString, as do texts missing from the table; Qt then asks the
    // translator installed before this one.
    if (!context || !sourceText || std::strcmp(context, "QAbstractFileIconProvider") != 0)
        return QString();
    for (const auto &name : kTypeNames) {
        if (std::strcmp(sourceText, name.source) == 0)
            return QString::fromUtf8(name.portuguese);
    }
    return QString();
}

} // namespace mc
