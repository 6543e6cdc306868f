#include "QtTranslations.h"
#include "TranslationDispatcher.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDir>
#include <QKeySequence>
#include <gtest/gtest.h>

using namespace mc;

namespace {

QString qtText(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

QString keyName(int key)
{
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

struct LanguageCase {
    const char *name;
    TranslationDispatcher::Language language;
    QString lookIn; // the file dialog's folder label
    QString undo; // the edit menu's first item
    QString returnKey;
    QString folderType; // the file dialog's "Tipo" of a folder
};

class QtTranslationsTest : public ::testing::TestWithParam<LanguageCase> { };

// Qt's own dialogs, menus and key names follow the dispatcher, switched back and forth.
TEST_P(QtTranslationsTest, QtsOwnTextsFollowTheDispatcher)
{
    const LanguageCase &c = GetParam();
    TranslationDispatcher dispatcher;
    dispatcher.setActiveLanguage(c.language == TranslationDispatcher::English
            ? TranslationDispatcher::Portuguese
            : TranslationDispatcher::English);
    auto *translations = new QtTranslations(&dispatcher);
    dispatcher.setActiveLanguage(c.language);
    EXPECT_EQ(qtText("QFileDialog", "Look in:"), c.lookIn);
    EXPECT_EQ(qtText("QLineEdit", "&Undo"), c.undo);
    EXPECT_EQ(keyName(Qt::Key_Return), c.returnKey);
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), c.folderType);
    EXPECT_EQ(translations->loadedFile().isEmpty(), c.language == TranslationDispatcher::English);
}

INSTANTIATE_TEST_SUITE_P(Languages, QtTranslationsTest,
    ::testing::Values(
        LanguageCase { "Portuguese", TranslationDispatcher::Portuguese, QStringLiteral("Procurar em:"),
            QStringLiteral("&Desfazer"), QStringLiteral("Enter"), QStringLiteral("Pasta") },
        LanguageCase { "Spanish", TranslationDispatcher::Spanish, QStringLiteral("Ver en:"),
            QStringLiteral("&Deshacer"), QStringLiteral("Retorno"), QStringLiteral("Folder") },
        LanguageCase { "English", TranslationDispatcher::English, QStringLiteral("Look in:"),
            QStringLiteral("&Undo"), QStringLiteral("Return"), QStringLiteral("Folder") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QtTranslations, GoneWithTheDispatcher)
{
    {
        TranslationDispatcher dispatcher;
        new QtTranslations(&dispatcher);
        ASSERT_EQ(qtText("QFileDialog", "Look in:"), QStringLiteral("Procurar em:"));
    }
    EXPECT_EQ(qtText("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_EQ(keyName(Qt::Key_Return), QStringLiteral("Return"));
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Folder"));
}

} // namespace
