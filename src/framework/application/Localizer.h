#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace mc {

// Translates the texts our own controls show (grid captions, dialog buttons) from a translation
// file. The file is INI-like: each [section] is a language, in the file's order, holding
// "key=text" lines; ';' or '#' start a comment. Until a file is loaded and activated, text()
// returns the built-in text.
class Localizer {
public:
    // Reads the file; throws mc::Error naming the file and line when it cannot be read or is
    // malformed. Nothing changes on failure.
    void loadFile(const QString &path);
    const QStringList &languages() const { return m_languages; }
    // Selects by position from 0; past the end selects the last language.
    void selectLanguage(int position);
    void activate() { m_active = !m_languages.isEmpty(); }
    bool isActive() const { return m_active; }
    QString selectedLanguage() const { return m_selected >= 0 ? m_languages.at(m_selected) : QString(); }

    QString text(const QString &key, const QString &builtIn) const;

private:
    QStringList m_languages;
    QList<QHash<QString, QString>> m_texts;
    int m_selected = -1;
    bool m_active = false;
};

} // namespace mc
