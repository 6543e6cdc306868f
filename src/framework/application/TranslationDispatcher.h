#pragma once

#include <QObject>
#include <QStringList>

namespace mc {

// The translation dispatcher translated windows follow: three languages, numbered from 1 in the
// order "Portuguese", "Spanish", "English". Setting the active language tells every attached
// window through activeLanguageChanged().
class TranslationDispatcher : public QObject {
    Q_OBJECT
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit TranslationDispatcher(QObject *parent = nullptr);

    const QStringList &languages() const { return m_languages; }
    int activeLanguage() const { return m_active; }
    QString activeLanguageName() const { return m_languages.at(m_active - 1); }
    // Values outside 1 to 3 are ignored.
    void setActiveLanguage(int language);

signals:
    void activeLanguageChanged(int language);

private:
    QStringList m_languages;
    int m_active = Portuguese;
};

} // namespace mc
