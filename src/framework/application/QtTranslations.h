#pragma once

#include "FileTypeTranslator.h"
#include "KeyNameTranslator.h"

#include <QObject>
#include <QString>
#include <QTranslator>

namespace mc {

class TranslationDispatcher;

// Qt's own texts (file and print dialogs, edit menus, message box buttons, key names) in the
// translation dispatcher's language: Debian's qtbase_<language>.qm from Qt's translations folder,
// installed on the application and switched with the dispatcher. Portuguese key names follow a
// Brazilian keyboard on top of it, and the file dialog's type names the catalogue lacks are added.
// Destroying the object takes them off the application.
class QtTranslations : public QObject {
    Q_OBJECT
public:
    // Follows dispatcher and is owned by it; applies its current language at once.
    explicit QtTranslations(TranslationDispatcher *dispatcher);

    // Locale name of Qt's translation file for a dispatcher language (1 to 3).
    static QString localeName(int language);
    // The file last loaded; empty for English (Qt's own texts) or when the file is missing.
    const QString &loadedFile() const { return m_loadedFile; }

private:
    void apply(int language);

    QTranslator m_qt;
    KeyNameTranslator m_keyNames;
    FileTypeTranslator m_fileTypes;
    QString m_loadedFile;
};

} // namespace mc
