/*
 * Tests the numeric edit box as a user meets it: real key, mouse and focus events go to a shown
 * window, and the text, caret, value, signals and beeps are checked afterwards. The fixture holds
 * the box and a second line edit, so that entering and leaving are true focus changes, and it
 * counts beeps instead of sounding them. Text for a test is set after the box has the focus,
 * because entering rewrites the text and selects it. The last part grabs the box as a picture and
 * measures where ink of a given colour lies.
 */
#include "NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using mc::NumberFormat;

namespace {

// Stands for Shift+Insert in a key script (no character of its own).
constexpr char16_t kShiftInsert = 0xE000;

// Types a key script: "\b" Backspace, "\r" Enter, "\x1b" Esc, "\x7f" the Delete key, other control
// codes Ctrl+letter (\x03 is Ctrl+C), kShiftInsert Shift+Insert, anything else the character.
void typeScript(QWidget *widget, const QString &script)
{
    // Backspace is code 8 and Enter is 13, both within 1 to 26, so they are tested before the Ctrl
    // range; otherwise they would be sent as Ctrl+H and Ctrl+M. Within that range code 22 (\x16)
    // becomes "v", which is Ctrl+V.
    for (const QChar c : script) {
        const char16_t code = c.unicode();
        if (code == '\b')
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (code == '\r')
            QTest::keyClick(widget, Qt::Key_Return);
        else if (code == 0x1b)
            QTest::keyClick(widget, Qt::Key_Escape);
        else if (code == 0x7f)
            QTest::keyClick(widget, Qt::Key_Delete);
        else if (code == kShiftInsert)
            QTest::keyClick(widget, Qt::Key_Insert, Qt::ShiftModifier);
        else if (code >= 1 && code <= 26)
            QTest::keyClick(widget, char('a' + code - 1), Qt::ControlModifier);
        else
            QTest::keyClick(widget, char(code));
    }
}

// A shown, active window with the box above a plain line edit that takes the focus away.
class NumEditFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window owns both edits once they are in its layout, so m_box and m_other are plain
        // pointers that die with m_window.
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        m_box = new TNumEdit;
        m_other = new QLineEdit;
        layout->addWidget(m_box);
        layout->addWidget(m_other);
        // Replaces the sound with a counter, which lets a test check how many keys or exits were
        // refused.
        m_box->setBeep([this] { ++m_beeps; });
        m_window->resize(240, 100);
        m_window->show();
        m_window->activateWindow();
        // A widget has the keyboard focus only while its window is active, so every focus check in
        // the tests depends on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // Puts the focus outside the box, so that a test decides itself when the box is entered.
        m_other->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(m_other->hasFocus());
    }

    // Uses the Tab reason because the box treats a focus change caused by window activation
    // differently. The assertion ends this helper alone, not the calling test.
    void enterBox()
    {
        m_box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_box->hasFocus());
    }

    // Checks nothing afterwards: with a value out of range the box takes the focus back, and some
    // tests expect just that.
    void leaveBox() { m_other->setFocus(Qt::TabFocusReason); }

    // Puts the text in the focused box and sets the selection; length 0 places the caret only.
    void editText(const QString &text, int start, int length)
    {
        // setText moves the caret to the end, so the selection or caret is placed after it. A
        // selection leaves the caret at its far end: start 1 and length 2 put it at 3.
        m_box->setText(text);
        if (length > 0)
            m_box->setSelection(start, length);
        else
            m_box->setCursorPosition(start);
    }

    std::unique_ptr<QWidget> m_window;
    TNumEdit *m_box = nullptr;
    QLineEdit *m_other = nullptr;
    int m_beeps = 0;
};

// ---------------------------------------------------------------------------------------------
// Key rules

struct KeyCase {
    // One row of the key table: the settings and starting state, the keys to type, and the
    // expected text, caret and beep count. A maxLength of 0 stands for no limit.
    const char *name;
    int decimals;
    int maxLength;
    QString start;
    int selectionStart;
    int selectionLength;
    QString keys;
    QString text;
    int cursor;
    int beeps;
    // A null string leaves the clipboard alone before the keys, or unchecked after them.
    QString clipboardBefore = {};
    QString clipboardAfter = {};
};

// With all decimals in use an edit inside them drops the last digit. Typing 9 at caret 4 of
// "123,45" gives "123,945", cut to "123,94". Backspace at caret 5 first drops the 5 and then
// removes the 4, leaving "123,". A separator typed after the 1 of "12345" gives "1,2345", cut to
// "1,23". Replaced characters make room under maxLength: with a limit of 3, typing 9 over the 2 of
// "123" gives "193".
const KeyCase kKeyCases[] = {
    { "DigitsAndPointGiveNumberWithComma", 2, 0, "", 0, 0, "123.45", "123,45", 6, 0 },
    { "DigitAtEndOfFullDecimalsBeeps", 2, 0, "123,45", 6, 0, "6", "123,45", 6, 1 },
    { "DigitInsideFullDecimalsReplacesLast", 2, 0, "123,45", 4, 0, "9", "123,94", 5, 0 },
    { "BackspaceInsideFullDecimalsDropsLastFirst", 2, 0, "123,45", 5, 0, "\b", "123,", 4, 0 },
    { "BackspaceAtEndOfFullDecimals", 2, 0, "123,45", 6, 0, "\b", "123,4", 5, 0 },
    { "CommaWithSeparatorPresentMovesCaret", 2, 0, "12,5", 1, 0, ",", "12,5", 3, 0 },
    { "PointWithSeparatorPresentMovesCaret", 2, 0, "12,5", 4, 0, ".", "12,5", 3, 0 },
    { "SeparatorCutsDigitsBeyondDecimals", 2, 0, "12345", 1, 0, ",", "1,23", 2, 0 },
    { "SeparatorAtEnd", 2, 0, "12", 2, 0, ",", "12,", 3, 0 },
    { "SeparatorReplacesWholeSelection", 2, 0, "12,5", 0, 4, ",", ",", 1, 0 },
    { "MinusPrefixesPositive", 2, 0, "12,5", 2, 0, "-", "-12,5", 3, 0 },
    { "MinusRemovesFromNegative", 2, 0, "-12,5", 3, 0, "-", "12,5", 2, 0 },
    { "MinusOnZeroChangesNothing", 2, 0, "0,00", 1, 0, "-", "0,00", 1, 0 },
    { "MinusWithPartialSelectionTogglesSign", 2, 0, "12,5", 1, 2, "-", "-12,5", 2, 0 },
    { "MinusReplacesWholeSelection", 2, 0, "12,5", 0, 4, "-", "-", 1, 0 },
    { "MinusIntoEmptyBox", 2, 0, "", 0, 0, "-5", "-5", 2, 0 },
    { "NothingTypedBeforeMinus", 2, 0, "-12", 0, 0, "5", "-12", 0, 1 },
    { "MinusAtFrontOfNegative", 2, 0, "-12", 0, 0, "-", "12", 0, 0 },
    { "DecimalsZeroRefusesSeparators", 0, 0, "12", 2, 0, ",.", "12", 2, 2 },
    { "LettersBlankEnterEscBeep", 2, 0, "12", 2, 0, "a \r\x1b", "12", 2, 4 },
    { "CtrlLettersOtherThanClipboardBeep", 2, 0, "12", 0, 2, "\x01\x1a", "12", 2, 2 },
    { "MaxLengthStopsTyping", 2, 3, "", 0, 0, "12345", "123", 3, 0 },
    { "MaxLengthCountsReplacedSelection", 2, 3, "123", 1, 1, "9", "193", 2, 0 },
    { "MinusThatDoesNotFitBeeps", 0, 2, "12", 2, 0, "-", "12", 2, 1 },
    { "TypingReplacesPartialSelection", 2, 0, "1234", 1, 2, "9", "194", 2, 0 },
    { "BackspaceRemovesSelection", 2, 0, "1234", 1, 2, "\b", "14", 1, 0 },
    { "DeleteKeyRemovesNextCharacter", 2, 0, "12,5", 0, 0, "\x7f", "2,5", 0, 0 },
    { "CopyInsideFullDecimalsKeepsDigits", 2, 0, "1,25", 3, 0, "\x03", "1,25", 3, 0 },
    { "CopyTakesSelection", 2, 0, "1234", 1, 2, "\x03", "1234", 3, 0, "x", "23" },
    { "CutMovesSelectionToClipboard", 2, 0, "1234", 1, 2, "\x18", "14", 1, 0, "x", "23" },
    { "PasteKeepsAnyCharacters", 2, 0, "", 0, 0, "\x16", "ab12,3x", 7, 0, "ab12,3x", "ab12,3x" },
    { "PasteIsCutAtMaxLength", 2, 4, "1", 1, 0, "\x16", "1234", 4, 0, "234567", "234567" },
    { "ShiftInsertPastesWithinMaxLength", 2, 3, "", 0, 0, QString(QChar(kShiftInsert)), "987", 3, 0, "9876",
        "9876" },
    { "PasteIntoFullDecimalsDropsLastDigit", 2, 0, "1,25", 2, 0, "\x16", "1,72", 3, 0, "7", "7" },
};

class NumEditKeys : public NumEditFixture, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(NumEditKeys, KeyRules)
{
    const KeyCase &c = GetParam();
    // The settings come before the focus and the text after it: entering would rewrite a start
    // text such as "12" as "12,00" and select it all.
    m_box->setDecimals(c.decimals);
    m_box->setMaxLength(c.maxLength);
    enterBox();
    editText(c.start, c.selectionStart, c.selectionLength);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The copy and cut rows start from "x", so an unchanged clipboard cannot pass for a successful
    // copy.
    if (!c.clipboardBefore.isNull())
        clipboard->setText(c.clipboardBefore);

    typeScript(m_box, c.keys);

    EXPECT_EQ(m_box->text(), c.text);
    EXPECT_EQ(m_box->cursorPosition(), c.cursor);
    EXPECT_EQ(m_beeps, c.beeps);
    // The value must agree with the text at every stage of typing, also for unfinished input such
    // as "-" or "123,".
    EXPECT_DOUBLE_EQ(m_box->value(), m_box->numberFormat().read(c.text));
    if (!c.clipboardAfter.isNull()) {
        EXPECT_EQ(clipboard->text(), c.clipboardAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(TNumEdit, NumEditKeys, ::testing::ValuesIn(kKeyCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NumEditFixture, KeyPressHandlerSeesRawKeyAndMayChangeOrCancelIt)
{
    QString seen;
    // The key comes by reference: a changed character is used in its place, and a null one cancels
    // the key without a beep.
    m_box->setOnKeyPress([&](TNumEdit &sender, QChar &key) {
        EXPECT_EQ(&sender, m_box);
        seen += key;
        if (key == QLatin1Char('a'))
            key = QLatin1Char('7');
        else if (key == QLatin1Char('5'))
            key = QChar();
    });
    enterBox();
    editText(QString(), 0, 0);
    // The 1 goes in, the a becomes 7, the 5 is cancelled, the point becomes the decimal comma and
    // the x is refused, which gives "17,". The handler still sees "." because it runs before that
    // translation.
    typeScript(m_box, QStringLiteral("1a5.x"));
    EXPECT_EQ(seen, QStringLiteral("1a5.x"));
    EXPECT_EQ(m_box->text(), QStringLiteral("17,"));
    EXPECT_EQ(m_beeps, 1); // only the x
}

TEST_F(NumEditFixture, ReadOnlyBoxIgnoresSignAndSeparatorRules)
{
    enterBox();
    editText(QStringLiteral("12,5"), 1, 0);
    m_box->setReadOnly(true);
    // Sign, separator, digit and Backspace each take their own path through the key rules, so each
    // is tried once.
    typeScript(m_box, QStringLiteral("-,9\b"));
    EXPECT_EQ(m_box->text(), QStringLiteral("12,5"));
}

TEST_F(NumEditFixture, TypingStopsWhenTextFillsVisibleWidth)
{
    m_box->setDecimals(0);
    // Narrow enough that the 40 digits typed below cannot all be visible.
    m_box->setFixedWidth(50);
    enterBox();
    const QString typed(40, QLatin1Char('8'));
    typeScript(m_box, typed);
    const QString text = m_box->text();
    EXPECT_GT(text.size(), 0);
    EXPECT_LT(text.size(), typed.size());
    EXPECT_LT(m_box->fontMetrics().horizontalAdvance(text), m_box->width());
    // A full box ignores further digits silently, just as it does when maxLength is reached.
    EXPECT_EQ(m_beeps, 0);
}

TEST_F(NumEditFixture, ContextMenuPasteRespectsMaxLength)
{
    m_box->setMaxLength(3);
    enterBox();
    editText(QString(), 0, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("123456"));
    // The event is sent straight to the box. The test carries on after sendEvent, so it relies on
    // a menu that opens without waiting for a choice; a menu run in its own event loop would hold
    // the test here.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), m_box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(m_box, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    // Compared by its beginning because the text of a line edit's menu action may carry the
    // shortcut after the word. Going through tr() keeps the match right under a translation.
    const auto paste = std::find_if(actions.begin(), actions.end(),
        [](QAction *action) { return action->text().startsWith(QLineEdit::tr("&Paste")); });
    ASSERT_NE(paste, actions.end());
    (*paste)->trigger();
    menu->close();
    EXPECT_EQ(m_box->text(), QStringLiteral("123"));
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving

TEST_F(NumEditFixture, EnteringRewritesTextInFixedFormatBeforeEnteredAndSelectsAll)
{
    m_box->setText(QStringLiteral("1.234,5"));
    QString textWhenEntered;
    // Records the text at the moment of the signal, which proves that the rewrite from "1.234,5"
    // to "1234,50" comes before entered and not after it.
    QObject::connect(m_box, &TNumEdit::entered, [&] { textWhenEntered = m_box->text(); });
    enterBox();
    EXPECT_EQ(textWhenEntered, QStringLiteral("1234,50"));
    EXPECT_EQ(m_box->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(m_box->selectedText(), m_box->text());
}

TEST_F(NumEditFixture, WindowActivationDoesNotRewriteOrCheck)
{
    m_box->setMinValue(1);
    m_box->setMaxValue(12);
    enterBox();
    // Chosen so that any reaction shows: 13 is outside 1 to 12 and would beep on a check, a
    // rewrite would give "13,00", and selecting all would move the caret from 1.
    editText(QStringLiteral("13"), 1, 0);
    // The events are made by hand with the window reason, so the test needs no second window and
    // the box keeps the real focus throughout.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(m_box, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(m_box, &in);
    EXPECT_EQ(m_beeps, 0);
    EXPECT_EQ(m_box->text(), QStringLiteral("13"));
    EXPECT_EQ(m_box->cursorPosition(), 1);
}

struct RangeCase {
    const char *name;
    double minValue;
    double maxValue;
    const char *text;
    bool inRange;
};

// A minimum and maximum of 0 together mean no range, so -5 and 99999999 both pass. An empty text
// counts as 0 and therefore fails a range that starts at 1. Both limits belong to the range.
const RangeCase kRangeCases[] = {
    { "MonthAboveMax", 1, 12, "13", false },
    { "MonthAtMax", 1, 12, "12", true },
    { "MonthAtMin", 1, 12, "1", true },
    { "MonthZero", 1, 12, "0", false },
    { "EmptyIsZero", 1, 12, "", false },
    { "YearBelowMin", 1980, 9999, "1979", false },
    { "YearInRange", 1980, 9999, "2024", true },
    { "NoRangeAcceptsNegative", 0, 0, "-5", true },
    { "NoRangeAcceptsLarge", 0, 0, "99999999", true },
    { "FractionBelowMin", 0.5, 1, "0,49", false },
};

class NumEditRange : public NumEditFixture, public ::testing::WithParamInterface<RangeCase> { };

TEST_P(NumEditRange, LeavingChecksRange)
{
    const RangeCase &c = GetParam();
    m_box->setMinValue(c.minValue);
    m_box->setMaxValue(c.maxValue);
    QSignalSpy exited(m_box, &TNumEdit::exited);
    enterBox();
    // Set after entering, so the box holds "13" and not "13,00"; the check further down that a
    // refused text stays as typed depends on this.
    editText(QString::fromUtf8(c.text), 0, 0);
    leaveBox();
    if (c.inRange) {
        EXPECT_TRUE(m_other->hasFocus());
        EXPECT_EQ(exited.count(), 1);
        EXPECT_EQ(m_beeps, 0);
    } else {
        // A refused exit gives the focus back, sends no exited signal, beeps once and selects the
        // whole text, so the next key replaces it.
        EXPECT_TRUE(m_box->hasFocus());
        EXPECT_EQ(exited.count(), 0);
        EXPECT_EQ(m_beeps, 1);
        EXPECT_EQ(m_box->selectedText(), m_box->text());
        EXPECT_EQ(m_box->text(), QString::fromUtf8(c.text)) << "the held text must stay as typed";
    }
}

INSTANTIATE_TEST_SUITE_P(TNumEdit, NumEditRange, ::testing::ValuesIn(kRangeCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NumEditFixture, OutOfRangeHandlerReplacesBeepAndFocusStays)
{
    m_box->setMinValue(1);
    m_box->setMaxValue(12);
    std::vector<TNumEdit *> senders;
    m_box->setOnOutOfRange([&](TNumEdit &sender) { senders.push_back(&sender); });
    QSignalSpy exited(m_box, &TNumEdit::exited);
    QSignalSpy entered(m_box, &TNumEdit::entered);
    enterBox();
    editText(QStringLiteral("13"), 2, 0);
    leaveBox();
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders.front(), m_box);
    EXPECT_EQ(m_beeps, 0);
    EXPECT_TRUE(m_box->hasFocus());
    EXPECT_EQ(entered.count(), 1) << "taking the focus back is not a new entry";

    // The refused text is still selected, so the 7 replaces "13" instead of extending it. 7 lies
    // in the range, and this time the box lets go.
    typeScript(m_box, QStringLiteral("7"));
    leaveBox();
    EXPECT_TRUE(m_other->hasFocus());
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(senders.size(), 1u);
}

// The second box is empty, which reads as 0 and is out of range as well. When the first box takes
// the focus back, the second loses it in turn; if it then checked its own range, the two would
// pull the focus to and fro.
TEST_F(NumEditFixture, TwoBoxesOutOfRangeDoNotFightForFocus)
{
    auto *second = new TNumEdit;
    m_window->layout()->addWidget(second);
    // Added to a window that is already visible, so it has to be shown before it can take the
    // focus.
    second->show();
    int secondBeeps = 0;
    second->setBeep([&] { ++secondBeeps; });
    for (TNumEdit *box : { m_box, second }) {
        box->setMinValue(1);
        box->setMaxValue(12);
    }
    enterBox();
    editText(QStringLiteral("13"), 0, 0);
    second->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(m_box->hasFocus());
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(secondBeeps, 0);
}

TEST_F(NumEditFixture, ClickIntoBoxSelectsAllClickInsideFocusedBoxPlacesCaret)
{
    m_box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_box->setValue(123456);
    // An eighth of the width from the left, which falls on the digits because the text is aligned
    // left.
    const QPoint inText(m_box->width() / 8, m_box->height() / 2);
    // The click brings the focus, so the whole text must be selected after it, although a press in
    // a plain line edit would place the caret and clear the selection.
    QTest::mouseClick(m_box, Qt::LeftButton, {}, inText);
    ASSERT_TRUE(m_box->hasFocus());
    EXPECT_EQ(m_box->selectedText(), m_box->text());

    QTest::mouseClick(m_box, Qt::LeftButton, {}, inText);
    EXPECT_FALSE(m_box->hasSelectedText());
    // The caret must follow the click near the left edge and not sit at the end, where setting the
    // text would have left it.
    EXPECT_LT(m_box->cursorPosition(), m_box->text().size());
}

// ---------------------------------------------------------------------------------------------
// Value

struct ValueCase {
    const char *name;
    double value;
    int decimals;
    const char *text;
    const char *painted;
    const char *paintedWithoutSeparator;
};

// The text column is what the box holds for editing; the painted column adds the thousands
// separators seen without the focus. Switching the separator off removes the points and keeps the
// decimal comma.
const ValueCase kValueCases[] = {
    { "Year", 2001, 0, "2001", "2.001", "2001" },
    { "Amount", 1234.5, 2, "1234,50", "1.234,50", "1234,50" },
    { "NegativeFraction", -0.5, 1, "-0,5", "-0,5", "-0,5" },
    { "RoundedToDecimals", 1.005, 2, "1,01", "1,01", "1,01" },
    { "Million", 1000000, 0, "1000000", "1.000.000", "1000000" },
};

class NumEditValue : public NumEditFixture, public ::testing::WithParamInterface<ValueCase> { };

TEST_P(NumEditValue, WrittenInFixedFormatAndPaintedFormatted)
{
    const ValueCase &c = GetParam();
    // Decimals go first because setValue writes the text with the number of decimals then in
    // force.
    m_box->setDecimals(c.decimals);
    m_box->setValue(c.value);
    EXPECT_EQ(m_box->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(m_box->paintedText(), QString::fromUtf8(c.painted));
    m_box->setShowSeparator(false);
    EXPECT_EQ(m_box->paintedText(), QString::fromUtf8(c.paintedWithoutSeparator));
    // Half a unit of the last decimal is the most that rounding can move the value: 1.005 with two
    // decimals is held as 1,01, a difference of 0.005. The small extra term absorbs floating-point
    // error.
    EXPECT_NEAR(m_box->value(), c.value, 0.5 * std::pow(10.0, -c.decimals) + 1e-12);
}

TEST_P(NumEditValue, PropertiesByNameAsStoredLayoutsSetThem)
{
    const ValueCase &c = GetParam();
    // setProperty returns true for a declared property alone. An unknown name would quietly become
    // a dynamic property and return false, so a renamed or missing property stops the test here.
    ASSERT_TRUE(m_box->setProperty("Decimals", c.decimals));
    ASSERT_TRUE(m_box->setProperty("Value", c.value));
    EXPECT_EQ(m_box->text(), QString::fromUtf8(c.text));
    EXPECT_NEAR(m_box->property("Value").toDouble(), c.value, 0.5 * std::pow(10.0, -c.decimals) + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(TNumEdit, NumEditValue, ::testing::ValuesIn(kValueCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NumEditFixture, CreatedEmptyRightAlignedWithTwoDecimalsAndNoRange)
{
    // A box of its own, so that nothing set by the fixture hides the initial state.
    TNumEdit box;
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(box.decimals(), 2);
    EXPECT_TRUE(box.showSeparator());
    EXPECT_TRUE(box.inRange());
    EXPECT_TRUE(box.alignment() & Qt::AlignRight);
    // The box holds no text, yet without the focus it shows its value, 0, with two decimals.
    EXPECT_EQ(box.paintedText(), QStringLiteral("0,00"));
}

TEST_F(NumEditFixture, ChangingDecimalsRewritesTextAndSelectsAllWhenFocused)
{
    // Three decimals first, so that 1234.567 is held in full and the later change to one decimal
    // has something to round.
    m_box->setDecimals(3);
    m_box->setValue(1234.567);
    enterBox();
    // Clears the selection made on entering, so the one found at the end must come from the change
    // of decimals.
    m_box->setCursorPosition(0);
    m_box->setDecimals(1);
    EXPECT_EQ(m_box->text(), QStringLiteral("1234,6"));
    EXPECT_EQ(m_box->selectedText(), m_box->text());
}

// The length limit is for typing and pasting. A value set by the program stays whole, also when
// entering the box rewrites its text.
TEST_F(NumEditFixture, ValueLongerThanMaxLengthIsNotCut)
{
    m_box->setDecimals(0);
    m_box->setMaxLength(2);
    m_box->setValue(12345);
    EXPECT_EQ(m_box->value(), 12345);
    enterBox();
    EXPECT_EQ(m_box->text(), QStringLiteral("12345"));
}

TEST_F(NumEditFixture, OtherSeparatorsRewriteTheText)
{
    m_box->setValue(1234.5);
    m_box->setNumberFormat(NumberFormat(QLatin1Char('.'), QLatin1Char(',')));
    EXPECT_EQ(m_box->text(), QStringLiteral("1234.50"));
    EXPECT_EQ(m_box->paintedText(), QStringLiteral("1,234.50"));
    enterBox();
    editText(QString(), 0, 0);
    // The comma key gives the decimal separator in use, here a point, although in this format a
    // comma inside a text would separate thousands.
    typeScript(m_box, QStringLiteral("7,5"));
    EXPECT_EQ(m_box->text(), QStringLiteral("7.5"));
}

// ---------------------------------------------------------------------------------------------
// Painting without the focus

// Columns of the box's picture that hold text-coloured ink, inside its contents.
struct Ink {
    // Both stay at -1 when no such ink is found, which the tests read as "nothing painted in this
    // colour".
    int left = -1;
    int right = -1;
};

// Goes through the columns from left to right, leaving out inset pixels on each side so that the
// frame is not taken for text. The first column with a matching pixel becomes left, the latest one
// right.
Ink inkColumns(const QImage &image, QColor text, int inset)
{
    Ink ink;
    for (int x = inset; x < image.width() - inset; ++x) {
        for (int y = inset; y < image.height() - inset; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - text.red()) + std::abs(pixel.green() - text.green())
                + std::abs(pixel.blue() - text.blue());
            // The sum of the three channel differences runs from 0 to 765. Below 200 still takes
            // in the softened edges of letters, while white is 510 away from blue or red, and blue
            // is 510 away from red.
            if (distance < 200) {
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                // One matching pixel is enough for a column.
                break;
            }
        }
    }
    return ink;
}

class NumEditPainting : public NumEditFixture {
protected:
    void SetUp() override
    {
        // Must run first, since it creates the box whose palette is changed here.
        NumEditFixture::SetUp();
        QPalette palette = m_box->palette();
        palette.setColor(QPalette::Base, Qt::white);
        // Inactive is set as well, so the text stays blue if the window loses its activation
        // during a test.
        for (auto group : { QPalette::Active, QPalette::Inactive })
            palette.setColor(group, QPalette::Text, Qt::blue);
        // A colour of its own for the disabled state, far enough from blue to be told apart in the
        // picture.
        palette.setColor(QPalette::Disabled, QPalette::Text, Qt::red);
        palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
        m_box->setPalette(palette);
        m_box->setFixedSize(200, 30);
    }

    Ink paintedInk(QColor text) const
    {
        // Converted to one known pixel format before the colours are compared; the inset of 4
        // pixels keeps the frame out.
        return inkColumns(m_box->grab().toImage().convertToFormat(QImage::Format_RGB32), text, 4);
    }
};

struct AlignmentCase {
    const char *name;
    Qt::Alignment alignment;
};

const AlignmentCase kAlignments[] = {
    { "Left", Qt::AlignLeft },
    { "Right", Qt::AlignRight },
    { "Centre", Qt::AlignHCenter },
};

class NumEditAlignment : public NumEditPainting, public ::testing::WithParamInterface<AlignmentCase> { };

TEST_P(NumEditAlignment, TextSitsWhereAlignmentSays)
{
    const AlignmentCase &c = GetParam();
    m_box->setAlignment(c.alignment | Qt::AlignVCenter);
    m_box->setValue(42);
    // The alignment is checked on the text painted without the focus, "42,00", so the box must not
    // have it.
    ASSERT_FALSE(m_box->hasFocus());
    const Ink ink = paintedInk(Qt::blue);
    // Without this check a left of -1 would count as a small space and the left-aligned case could
    // pass on an empty picture.
    ASSERT_GE(ink.left, 0) << "no text painted";
    const int spaceLeft = ink.left;
    // Columns count from 0: in a box 200 wide, ink that ends in column 193 leaves 200 - 1 - 193 =
    // 6 free columns.
    const int spaceRight = m_box->width() - 1 - ink.right;
    const int textWidth = m_box->fontMetrics().horizontalAdvance(m_box->paintedText());
    const int slack = m_box->width() - textWidth;
    // The two spaces together come to about the slack, so a text close to one edge leaves nearly
    // all of it on the other side. The few pixels of margin allow for the frame and the blank
    // edges of the glyphs.
    if (c.alignment == Qt::AlignLeft) {
        EXPECT_LT(spaceLeft, 10);
        EXPECT_GT(spaceRight, slack - 12);
    } else if (c.alignment == Qt::AlignRight) {
        EXPECT_LT(spaceRight, 10);
        EXPECT_GT(spaceLeft, slack - 12);
    } else {
        EXPECT_LE(std::abs(spaceLeft - spaceRight), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(TNumEdit, NumEditAlignment, ::testing::ValuesIn(kAlignments),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NumEditPainting, UnfocusedShowsFormattedValueFocusedShowsRawText)
{
    m_box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_box->setText(QStringLiteral("1234567,5"));
    const QFontMetrics metrics = m_box->fontMetrics();
    const int formattedWidth = metrics.horizontalAdvance(QStringLiteral("1.234.567,50"));
    const int rawWidth = metrics.horizontalAdvance(QStringLiteral("1234567,5"));
    // The two texts must differ by clearly more than the tolerance of 2 used at the end, or equal
    // pictures could pass as different ones.
    ASSERT_GT(formattedWidth - rawWidth, 6);

    const Ink unfocused = paintedInk(Qt::blue);
    enterBox();
    // Entering has rewritten the text as "1234567,50" and selected it. Setting it again brings
    // back the shorter form, and deselecting makes the text paint in its normal colour instead of
    // the highlight's.
    m_box->setText(QStringLiteral("1234567,5"));
    m_box->deselect();
    const Ink focused = paintedInk(Qt::blue);
    // Both start with the same digit and end with a digit, so their ink differs by the advance.
    EXPECT_NEAR(
        (unfocused.right - unfocused.left) - (focused.right - focused.left), formattedWidth - rawWidth, 2);
}

TEST_F(NumEditPainting, DisabledBoxPaintsInDisabledTextColour)
{
    m_box->setValue(5);
    // Both colours are checked before and after disabling, so the test fails if the colour does
    // not change and also if both appear together.
    EXPECT_GE(paintedInk(Qt::blue).left, 0);
    EXPECT_LT(paintedInk(Qt::red).left, 0);
    m_box->setEnabled(false);
    EXPECT_GE(paintedInk(Qt::red).left, 0);
    EXPECT_LT(paintedInk(Qt::blue).left, 0);
}

} // namespace
