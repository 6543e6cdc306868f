#pragma once

#include <QTranslator>

namespace mc {

// The type names the file dialog shows for folders, drives and links ("Folder" in its "Tipo"
// column), which Qt's Portuguese translation lacks: Qt 6 asks for them under a context the
// catalogue does not have, so they showed in English. Installed after Qt's translation; every
// other text falls through to it.
class FileTypeTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
        int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace mc
