/*
 * Checks the rules behind printing and previewing without opening a report window: the guard
 * against overlapping runs, the key mapping of the page box, the translation of a form's texts and
 * the choice of export file. Most tests walk a table of cases and name the case in a trace.
 * FormTranslator works on two bare widgets that share a fixture, while the key and export rules
 * are called as plain functions from input to result.
 */
#include "FormTranslator.h"
#include "PageBoxKeys.h"
#include "PreviewExportTypes.h"
#include "RunGuard.h"
#include "SilentAbort.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace mc;

namespace {

TEST(RunGuard, RefusesASecondRunWhileOneIsInProgress)
{
    RunGuard guard;
    int inner = 0;
    bool refused = false;
    guard.run([&] {
        EXPECT_TRUE(guard.isRunning());
        // The refusal arrives as a SilentAbort and is caught within the outer body, so the outer
        // run ends normally and the guard's release is checked after an ordinary end.
        try {
            guard.run([&] { ++inner; });
        } catch (const SilentAbort &) {
            refused = true;
        }
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(guard.isRunning());
}

TEST(RunGuard, IsReleasedHoweverTheRunEnds)
{
    struct Ending {
        const char *name;
        std::function<void()> body;
        bool throwsSilentAbort;
    };
    const Ending endings[] = {
        { "normal end", [] {}, false },
        { "silent abort", [] { throw SilentAbort(); }, true },
        { "other error", [] { throw std::runtime_error("falhou"); }, false },
    };
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.name);
        // A new guard for each ending, so that one left locked could not spoil the cases after it.
        RunGuard guard;
        try {
            guard.run(ending.body);
        } catch (const SilentAbort &) {
            EXPECT_TRUE(ending.throwsSilentAbort);
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "falhou") << "the error goes on to the caller unchanged";
        }
        EXPECT_FALSE(guard.isRunning());
        // The same guard is used again: being free has to mean that a further run is really
        // carried out, not just that the flag reads false.
        int runs = 0;
        guard.run([&] { ++runs; });
        EXPECT_EQ(runs, 1) << "the next run is accepted";
    }
}

TEST(PageBoxKeys, MapsKeysAndModifiersToViewerActions)
{
    using A = PageBoxKeys::Action;
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        A expected;
    };
    // Ctrl changes End and Home from scrolling to jumping only when it is the sole modifier:
    // Ctrl+Shift+End and Ctrl+Alt+Home scroll like the plain keys. The keypad flag is disregarded,
    // so keypad Ctrl+End still gives LastPage. None leaves the key to the edit box, which needs
    // digits, Backspace and Delete for typing.
    const Case cases[] = {
        { "Enter", Qt::Key_Return, Qt::NoModifier, A::GoToTypedPage },
        { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, A::GoToTypedPage },
        { "Page Up", Qt::Key_PageUp, Qt::NoModifier, A::PageUp },
        { "Page Down", Qt::Key_PageDown, Qt::NoModifier, A::PageDown },
        { "End", Qt::Key_End, Qt::NoModifier, A::ScrollToBottom },
        { "Ctrl+End", Qt::Key_End, Qt::ControlModifier, A::LastPage },
        { "keypad Ctrl+End", Qt::Key_End, Qt::ControlModifier | Qt::KeypadModifier, A::LastPage },
        { "Ctrl+Shift+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, A::ScrollToBottom },
        { "Shift+End", Qt::Key_End, Qt::ShiftModifier, A::ScrollToBottom },
        { "Home", Qt::Key_Home, Qt::NoModifier, A::ScrollToTop },
        { "Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, A::FirstPage },
        { "Ctrl+Alt+Home", Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier, A::ScrollToTop },
        { "Left", Qt::Key_Left, Qt::NoModifier, A::ScrollLeft },
        { "Up", Qt::Key_Up, Qt::NoModifier, A::ScrollUp },
        { "Right", Qt::Key_Right, Qt::NoModifier, A::ScrollRight },
        { "Down", Qt::Key_Down, Qt::NoModifier, A::ScrollDown },
        { "a digit is the box's", Qt::Key_5, Qt::NoModifier, A::None },
        { "Backspace is the box's", Qt::Key_Backspace, Qt::NoModifier, A::None },
        { "Delete is the box's", Qt::Key_Delete, Qt::NoModifier, A::None },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageBoxKeys::action(c.key, c.modifiers), c.expected);
    }
}

class FormTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Items find their control by object name, below the window given to the translator, so
        // both the name and the parent are needed.
        button.setObjectName(QStringLiteral("B_Sair"));
        button.setParent(&window);
        // An empty name stands for the window itself. The three texts are in the order Portuguese,
        // Spanish, English.
        translator.setItem(QString(), "windowTitle",
            { QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report") });
        translator.setItem(QStringLiteral("B_Sair"), "toolTip",
            { QStringLiteral("Fechar"), QStringLiteral("Cierre"), QStringLiteral("Close") });
        // The Portuguese text equals the English one here, so only the Spanish case can show that
        // the message changes with the language.
        translator.setMessageText(
            QStringLiteral("Yes"), { QStringLiteral("&Yes"), QStringLiteral("&Sí"), QStringLiteral("&Yes") });
    }

    // Keep window ahead of button: members are destroyed in reverse order, so button leaves its
    // parent before window goes. The other way round, window would try to delete a child that was
    // never allocated on its own.
    QWidget window;
    QWidget button;
    FormTranslator translator { &window };
};

TEST_F(FormTranslatorTest, SettingTheLanguageWritesEveryItem)
{
    const struct {
        int language;
        const char *title;
        const char *hint;
        const char *yes;
    } cases[] = {
        { FormTranslator::Spanish, "Reporte", "Cierre", "&Sí" },
        { FormTranslator::English, "Report", "Close", "&Yes" },
        { FormTranslator::Portuguese, "Relatorio", "Fechar", "&Yes" },
    };
    // One setLanguage() call must update the window, the control and the message lookup together,
    // with no separate apply().
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        translator.setLanguage(c.language);
        EXPECT_EQ(translator.language(), c.language);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(button.toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(translator.messageText(QStringLiteral("Yes")), QString::fromUtf8(c.yes));
    }
}

TEST_F(FormTranslatorTest, IgnoresLanguagesOutsideTheThree)
{
    // English is set first because it is not the starting language, so falling back to the default
    // would show as a change.
    translator.setLanguage(FormTranslator::English);
    // The values just outside 1 to 3, and a negative one; each must leave both the language and
    // the written texts alone.
    for (int language : { 0, 4, -1 }) {
        translator.setLanguage(language);
        EXPECT_EQ(translator.language(), FormTranslator::English);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Report"));
    }
}

TEST_F(FormTranslatorTest, ReplacingAnItemKeepsOneEntry)
{
    // Same object and property as in SetUp, so this replaces that entry; a second one could write
    // the old title over the new.
    translator.setItem(QString(), "windowTitle",
        { QStringLiteral("Movimento"), QStringLiteral("Movimiento"), QStringLiteral("Movement") });
    translator.setLanguage(FormTranslator::Spanish);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Movimiento"));
    EXPECT_EQ(translator.itemText(QString(), "windowTitle"), QStringLiteral("Movimiento"));
}

TEST_F(FormTranslatorTest, ReportsItemsItCannotApply)
{
    // Two different failures: B_Nada is no control of this window, and B_Sair exists but has no
    // property called legenda.
    translator.setItem(QStringLiteral("B_Nada"), "toolTip",
        { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    translator.setItem(QStringLiteral("B_Sair"), "legenda",
        { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    const QStringList missing = translator.apply();
    // Failures are reported as object.property, in the order the items were added.
    EXPECT_EQ(missing, (QStringList { QStringLiteral("B_Nada.toolTip"), QStringLiteral("B_Sair.legenda") }));
    // QObject::setProperty() creates a dynamic property for an undeclared name, so a misspelt item
    // would look successful unless the translator checks first.
    EXPECT_FALSE(button.property("legenda").isValid()) << "no dynamic property is made up";
    // No language was set in this test, so apply() writes the Portuguese text, the one a new
    // translator starts with.
    EXPECT_EQ(button.toolTip(), QStringLiteral("Fechar")) << "the good items are still written";
}

TEST_F(FormTranslatorTest, UnknownMessageKeysComeBackUnchanged)
{
    // The key doubles as the fallback text, so a message without an entry still shows something
    // readable.
    EXPECT_EQ(translator.messageText(QStringLiteral("Talvez")), QStringLiteral("Talvez"));
}

} // namespace

namespace {

using FileType = mc::PreviewExportTypes::FileType;

QString typeFilter(FileType type)
{
    return mc::PreviewExportTypes::typeFilter(type);
}

} // namespace

TEST(PreviewExportTypes, TheDialogListsPdfFirstAndTheRowTypesOnlyWithRows)
{
    // Qt file dialogs separate their filters with two semicolons. An entry is the same string
    // typeFilter() gives, so the filter a user picks can be handed straight to target().
    const QStringList types = mc::PreviewExportTypes::filter(true).split(QStringLiteral(";;"));
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(types.at(0), typeFilter(FileType::Pdf));
    EXPECT_TRUE(types.at(0).endsWith(QStringLiteral("(*.pdf)")));
    EXPECT_TRUE(types.at(1).endsWith(QStringLiteral("(*.xlsx)")));
    EXPECT_TRUE(types.at(2).endsWith(QStringLiteral("(*.csv)")));
    // Without rows just the PDF entry is left, with no separator after it.
    EXPECT_EQ(mc::PreviewExportTypes::filter(false), typeFilter(FileType::Pdf));
}

// The name typed wins over the type chosen; a name without a known extension takes the type's.
TEST(PreviewExportTypes, TheNameOrElseTheChosenTypeGivesTheFile)
{
    // Only the three known extensions count: "marco.2025" with CSV chosen becomes
    // "marco.2025.csv", and the dot in the folder "pasta.d" is not taken for an extension. Case
    // does not matter for recognition, and the typed spelling is kept: "relatorio.CSV" stays as it
    // is and is a CSV file even with PDF chosen.
    const struct {
        const char *typed;
        FileType chosen;
        const char *fileName;
        FileType type;
    } cases[] = {
        { "/tmp/relatorio", FileType::Pdf, "/tmp/relatorio.pdf", FileType::Pdf },
        { "/tmp/relatorio", FileType::Workbook, "/tmp/relatorio.xlsx", FileType::Workbook },
        { "/tmp/relatorio", FileType::Csv, "/tmp/relatorio.csv", FileType::Csv },
        { "/tmp/relatorio.CSV", FileType::Pdf, "/tmp/relatorio.CSV", FileType::Csv },
        { "/tmp/relatorio.xlsx", FileType::Csv, "/tmp/relatorio.xlsx", FileType::Workbook },
        { "/tmp/relatorio.pdf", FileType::Workbook, "/tmp/relatorio.pdf", FileType::Pdf },
        { "/tmp/marco.2025", FileType::Csv, "/tmp/marco.2025.csv", FileType::Csv },
        { "/tmp/pasta.d/relatorio", FileType::Workbook, "/tmp/pasta.d/relatorio.xlsx", FileType::Workbook },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const auto target = mc::PreviewExportTypes::target(QString::fromUtf8(c.typed), typeFilter(c.chosen));
        EXPECT_EQ(target.fileName, QString::fromUtf8(c.fileName));
        EXPECT_EQ(target.type, c.type);
    }
    // Neither the name nor the filter tells the type here, so the default decides.
    EXPECT_EQ(mc::PreviewExportTypes::target(QStringLiteral("/tmp/x"), QStringLiteral("Todos (*)")).type,
        FileType::Pdf)
        << "an unknown type is taken for PDF";
}
