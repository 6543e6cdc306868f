/*
 * Parses the file into two parallel lists, language names and key tables, which share one index. A
 * lookup gives the built-in text unless a language is both selected and activated.
 */
#include "Localizer.h"

#include "Error.h"

#include <QFile>

namespace mc {

void Localizer::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de tradução \"%1\": %2")
                        .arg(path, file.errorString()));
    QStringList languages;
    QList<QHash<QString, QString>> texts;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // An empty "[]" is no section; it falls through to the key test and throws.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() > 2) {
            languages << line.mid(1, line.size() - 2).trimmed();
            texts.append(QHash<QString, QString>());
            continue;
        }
        // The first '=' splits the line, so "a=b=c" gives key "a" and text "b=c". An empty key (eq
        // 0) is refused, like a line before the first section.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || texts.isEmpty())
            throw Error(
                QStringLiteral("Arquivo de tradução \"%1\" inválido na linha %2.").arg(path).arg(lineNumber));
        texts.last().insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    if (languages.isEmpty())
        throw Error(QStringLiteral("Arquivo de tradução \"%1\" não lista nenhum idioma.").arg(path));
    // Members change only here, after the last throw; a reload also drops the selection.
    m_languages = languages;
    m_texts = texts;
    m_selected = -1;
    m_active = false;
}

void Localizer::selectLanguage(int position)
{
    if (m_languages.isEmpty())
        return;
    // With three languages, 7 selects index 2 and -1 selects index 0.
    m_selected = qBound(0, position, int(m_languages.size()) - 1);
}

QString Localizer::text(const QString &key, const QString &builtIn) const
{
    if (!m_active || m_selected < 0)
        return builtIn;
    return m_texts.at(m_selected).value(key, builtIn);
}

} // namespace mc
