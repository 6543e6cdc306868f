/*
 * Holds the active language number and announces each accepted change.
 */
#include "TranslationDispatcher.h"

namespace mc {

TranslationDispatcher::TranslationDispatcher(QObject *parent)
    : QObject(parent)
    , m_languages { QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English") }
{
}

void TranslationDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > m_languages.size())
        return;
    m_active = language;
    // Setting the language already active emits too, so followers apply it again.
    emit activeLanguageChanged(language);
}

} // namespace mc
