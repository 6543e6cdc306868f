/*
 * Holds the translated texts of one window and writes those of the current language into its
 * controls. The tables are filled first; setLanguage then stores the language and runs apply,
 * which finds each control anew by its object name. Property texts and message texts both go
 * through pick, so they share one fallback for short rows.
 */
#include "FormTranslator.h"

#include <QMetaProperty>

namespace mc {

FormTranslator::FormTranslator(QObject *window)
    : m_window(window)
{
}

void FormTranslator::setItem(const QString &objectName, const QByteArray &property, const QStringList &texts)
{
    for (Item &item : m_items) {
        if (item.objectName == objectName && item.property == property) {
            item.texts = texts;
            return;
        }
    }
    m_items.push_back(Item { objectName, property, texts });
}

QString FormTranslator::itemText(const QString &objectName, const QByteArray &property) const
{
    for (const Item &item : m_items) {
        if (item.objectName == objectName && item.property == property)
            return pick(item.texts);
    }
    return QString();
}

void FormTranslator::setMessageText(const QString &key, const QStringList &texts)
{
    m_messages.insert(key, texts);
}

QString FormTranslator::messageText(const QString &key) const
{
    const auto found = m_messages.constFind(key);
    return found == m_messages.constEnd() ? key : pick(*found);
}

// Languages count from 1 and list positions from 0, so Spanish (2) reads texts.at(1). With a
// single text, 1 < 1 fails and the first one is used.
QString FormTranslator::pick(const QStringList &texts) const
{
    // A row with fewer texts than languages keeps its first (Portuguese) text.
    if (m_language - 1 < texts.size())
        return texts.at(m_language - 1);
    return texts.value(0);
}

void FormTranslator::setLanguage(int language)
{
    // Refusing other numbers here keeps m_language - 1 from going negative in pick.
    if (language < Portuguese || language > English)
        return;
    m_language = language;
    apply();
}

QStringList FormTranslator::apply()
{
    QStringList missing;
    for (const Item &item : std::as_const(m_items)) {
        QObject *target = item.objectName.isEmpty() || !m_window
            ? m_window.data()
            : m_window->findChild<QObject *>(item.objectName);
        // A missing control and an undeclared property both give -1, so the check below never
        // dereferences a null target.
        const int index = target ? target->metaObject()->indexOfProperty(item.property.constData()) : -1;
        // Only declared properties: writing an unknown name would quietly add a dynamic property.
        if (index < 0 || !target->metaObject()->property(index).write(target, pick(item.texts)))
            missing.push_back(item.objectName + QLatin1Char('.') + QString::fromLatin1(item.property));
    }
    return missing;
}

} // namespace mc
