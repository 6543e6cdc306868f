/*
 * Keeps up to three translators on the application in step with the active language. Each change
 * takes all of them off, then installs those the new language needs.
 */
#include "QtTranslations.h"

#include "TranslationDispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcQtTranslations, "movcontabil.translations")

namespace mc {

QtTranslations::QtTranslations(TranslationDispatcher *dispatcher)
    : QObject(dispatcher)
{
    connect(dispatcher, &TranslationDispatcher::activeLanguageChanged, this, &QtTranslations::apply);
    // The signal reports later changes only, so the current language is applied by hand.
    apply(dispatcher->activeLanguage());
}

QString QtTranslations::localeName(int language)
{
    switch (language) {
    case TranslationDispatcher::Spanish:
        return QStringLiteral("es");
    case TranslationDispatcher::English:
        return QStringLiteral("en");
    default:
        return QStringLiteral("pt_BR");
    }
}

void QtTranslations::apply(int language)
{
    QCoreApplication::removeTranslator(&m_keyNames);
    QCoreApplication::removeTranslator(&m_fileTypes);
    QCoreApplication::removeTranslator(&m_qt);
    m_loadedFile.clear();
    // Qt's source texts are English already, so English needs no catalogue.
    if (language != TranslationDispatcher::English) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        const QString name = QStringLiteral("qtbase_") + localeName(language);
        if (m_qt.load(name, folder)) {
            QCoreApplication::installTranslator(&m_qt);
            m_loadedFile = m_qt.filePath();
        } else {
            qCWarning(lcQtTranslations) << "Qt's translation" << name << "not found in" << folder;
        }
    }
    // Qt searches the translator installed last first, so these must follow m_qt to override it.
    // They are installed even when its file was not found.
    if (language == TranslationDispatcher::Portuguese) {
        QCoreApplication::installTranslator(&m_keyNames);
        QCoreApplication::installTranslator(&m_fileTypes);
    }
}

} // namespace mc
