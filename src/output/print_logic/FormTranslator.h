#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace mc {

// The translations of one window: texts of its controls' properties (captions, hints, the
// window's caption) and of the message dialogs it shows, each in the three languages of the
// translation dispatcher, numbered from 1: Portuguese, Spanish, English.
//
// Setting the language writes every item's text for it into the named control's property.
// Items are looked up by object name among the window's descendants when applied, so a control
// that a derived window adds later can be translated too.
class FormTranslator {
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    // window is not owned and must outlive the translator.
    explicit FormTranslator(QObject *window);

    // texts holds one text per language, in language order. An empty objectName names the window
    // itself. Replaces an item of the same control and property.
    void setItem(const QString &objectName, const QByteArray &property, const QStringList &texts);
    QString itemText(const QString &objectName, const QByteArray &property) const;
    void setMessageText(const QString &key, const QStringList &texts);
    // The message dialog text for key in the current language; the key itself when unknown.
    QString messageText(const QString &key) const;

    int language() const { return m_language; }
    // Values outside 1 to 3 are ignored. Applies the texts of the language.
    void setLanguage(int language);
    // Writes the current language's texts; returns "objectName.property" of every item whose
    // control or property does not exist, so callers can tell a broken table from a good one.
    QStringList apply();

private:
    struct Item {
        QString objectName;
        QByteArray property;
        QStringList texts;
    };

    QString pick(const QStringList &texts) const;

    QPointer<QObject> m_window;
    QList<Item> m_items;
    QHash<QString, QStringList> m_messages;
    int m_language = Portuguese;
};

} // namespace mc
