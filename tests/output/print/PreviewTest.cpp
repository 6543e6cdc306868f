/*
 * Exercises the preview window through its widgets: paging, scrolling keys, zoom list, shortcuts,
 * context menu, painting and modal execution. The fixture shows a three-page report, waits until
 * the window is active and counts renderings through the layout's before-print hook. key() sends
 * keys to the page box, and expectPage() compares the viewer, the box and the status line.
 * RecordedErrors has to live as long as the preview in use, since it owns the list the error
 * handler writes to. The tests without the fixture call Execute(), which blocks until the window
 * closes, so they act on the window from a timer.
 */
#include "Application.h"
#include "Error.h"
#include "NumEdit.h"
#include "ReportViewer.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "SmallReport.h"
#include "U_Preview.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace mc;

namespace {

// Collects the errors that reach the application's error handling.
class RecordedErrors {
public:
    // The handler keeps a pointer to this object, so the object must stay where it is while the
    // handler is installed.
    RecordedErrors()
    {
        Application::instance().setDialogs(std::make_unique<ScriptedDialogs>());
        Application::instance().setExceptionHandler([this](QObject *, const std::exception &error) {
            m_messages.push_back(QString::fromUtf8(error.what()));
        });
    }
    // Runs before m_messages is destroyed, so the handler can't write to a list that is gone.
    ~RecordedErrors() { Application::instance().resetExceptionHandler(); }
    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
};

class PreviewTest : public ::testing::Test {
protected:
    // Sets the size of the sample as well as the total expected in the status line, so the two
    // can't drift apart.
    static constexpr int kPages = 3;

    void SetUp() override
    {
        // Has to be set before the window opens, because opening renders the report and that
        // rendering is counted.
        sample.report->layout().setBeforePrint([this](ReportLayout &) { ++generations; });
        preview.bindReport(*sample.report);
        preview.show();
        preview.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    }

    ReportViewer &viewer() { return *preview.ppViewer1; }
    QScrollBar &vertical() { return *viewer().verticalScrollBar(); }
    QScrollBar &horizontal() { return *viewer().horizontalScrollBar(); }
    // Sends to the page box whatever has the focus. The key is an int so that the tables of steps
    // can hold it as a plain number.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(preview.NumEdit1, static_cast<Qt::Key>(key), modifiers);
    }
    // The page the viewer shows, the page box and the status line agree on it.
    void expectPage(int page)
    {
        EXPECT_EQ(viewer().currentPage(), page);
        EXPECT_EQ(preview.NumEdit1->value(), page);
        EXPECT_EQ(preview.L_Status->text(), QStringLiteral("Página %1 de %2").arg(page).arg(kPages));
    }

    // Declared first and so destroyed last: errors are still recorded while the preview is built
    // and torn down.
    RecordedErrors errors;
    SmallReport sample { kPages };
    int generations = 0;
    // Declared last so that it goes first, before the report it shows and the counter the report's
    // hook increments.
    TF_Preview preview;
};

TEST_F(PreviewTest, OpeningRendersTheReportOnceIntoTheViewer)
{
    EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1) << "the page box takes the focus first";
    EXPECT_TRUE(preview.Executed());
    EXPECT_EQ(generations, 1);
    EXPECT_EQ(viewer().pageCount(), kPages);
    expectPage(1);
    EXPECT_EQ(preview.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
    EXPECT_EQ(viewer().zoomSetting(), ReportViewer::ZoomSetting::PageWidth);

    // Moves the focus away from the page box and back twice, once by setFocus() and once by Tab. A
    // rendering tied to every focus change would raise the counter above 1.
    preview.AdrockComboBox1->setFocus();
    preview.NumEdit1->setFocus();
    QTest::keyClick(preview.NumEdit1, Qt::Key_Tab);
    preview.NumEdit1->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1);
    EXPECT_EQ(generations, 1) << "later focus changes do not render again";
    EXPECT_TRUE(errors.messages().isEmpty()) << errors.messages().join(u'\n').toStdString();
}

TEST_F(PreviewTest, PagingButtonsMoveThePageAndUpdateTheBoxAndStatus)
{
    // Each row starts on the page the row before reached: 1 to 2, 3, still 3, 2, 1, still 1. The
    // buttons are pointers to members, resolved against the fixture's preview in the loop.
    const struct {
        const char *name;
        QToolButton *TF_Preview::*button;
        int expected;
    } steps[] = {
        { "next", &TF_Preview::SpeedButton5, 2 },
        { "last", &TF_Preview::SpeedButton6, 3 },
        { "next on the last page", &TF_Preview::SpeedButton5, 3 },
        { "previous", &TF_Preview::SpeedButton4, 2 },
        { "first", &TF_Preview::SpeedButton3, 1 },
        { "previous on the first page", &TF_Preview::SpeedButton4, 1 },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        QTest::mouseClick(preview.*step.button, Qt::LeftButton);
        expectPage(step.expected);
        EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1) << "the buttons leave the focus in the box";
    }
}

TEST_F(PreviewTest, TypingAPageAndPressingEnterGoesThere)
{
    // Numbers out of range go to the nearest page. "99" is typed on page 1 and "0" on page 3, so
    // both have to move the viewer to pass.
    const struct {
        const char *typed;
        int expected;
    } cases[] = { { "2", 2 }, { "3", 3 }, { "1", 1 }, { "99", 3 }, { "0", 1 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Without the selection the digits would join those already in the box.
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, QString::fromLatin1(c.typed));
        key(Qt::Key_Return);
        EXPECT_EQ(viewer().currentPage(), c.expected);
        EXPECT_EQ(preview.L_Status->text(), QStringLiteral("Página %1 de %2").arg(c.expected).arg(kPages));
        EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1) << "Enter does not leave the box";
    }
    // RecordedErrors installed the scripted dialogs, so the cast gets back the object that counted
    // the beeps. The fatal assertion guards the use of the pointer below.
    auto *dialogs = dynamic_cast<ScriptedDialogs *>(&Application::instance().dialogs());
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->beeps(), 0) << "Enter is taken by the window, not refused by the box";
}

TEST_F(PreviewTest, LeavingThePageBoxGoesToTheTypedPage)
{
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, QStringLiteral("2"));
    EXPECT_EQ(viewer().currentPage(), 1) << "typing alone does not move";
    QTest::mouseClick(preview.AdrockComboBox1, Qt::LeftButton);
    // The click may leave the focus where it was, depending on the platform and style. Leaving the
    // box is what this test is about, so the focus is then moved by hand.
    if (QApplication::focusWidget() == preview.NumEdit1)
        preview.AdrockComboBox1->setFocus(Qt::MouseFocusReason);
    expectPage(2);
}

TEST_F(PreviewTest, CtrlHomeAndCtrlEndGoToTheFirstAndLastPage)
{
    key(Qt::Key_End, Qt::ControlModifier);
    expectPage(3);
    key(Qt::Key_Home, Qt::ControlModifier);
    expectPage(1);
    // Shift changes the meaning of Ctrl+End: the viewer stays on page 1 and goes to the bottom of
    // it.
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(viewer().currentPage(), 1) << "Ctrl+Shift+End scrolls instead";
    EXPECT_EQ(vertical().value(), vertical().maximum());
}

TEST_F(PreviewTest, ScrollingKeysMoveWithinThePage)
{
    // The furthest numbered position below is 11 steps, so with more than 20 available none of
    // them is cut off at the bottom.
    ASSERT_GT(vertical().maximum(), 20 * vertical().singleStep()) << "the page width zoom needs scrolling";
    const int step = vertical().singleStep();
    // Positions build on one another: Down twice reaches 2 steps and Up returns to 1. Page Down
    // then adds ten steps, giving 11, and Page Up takes the same ten off again.
    const struct {
        const char *name;
        int key;
        int expected; // -1: the bottom
    } steps[] = {
        { "Down", Qt::Key_Down, step },
        { "Down again", Qt::Key_Down, 2 * step },
        { "Up", Qt::Key_Up, step },
        { "Page Down within the page", Qt::Key_PageDown, 11 * step },
        { "Page Up within the page", Qt::Key_PageUp, step },
        { "End", Qt::Key_End, -1 },
        { "Home", Qt::Key_Home, 0 },
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        key(s.key);
        EXPECT_EQ(vertical().value(), s.expected < 0 ? vertical().maximum() : s.expected);
        EXPECT_EQ(viewer().currentPage(), 1);
    }
}

TEST_F(PreviewTest, PageDownAtTheBottomShowsTheTopOfTheNextPage)
{
    // Page Down turns the page only from the bottom, so End has to come first. The new page opens
    // at position 0, which is why a single Page Up is then enough to go back.
    key(Qt::Key_End);
    key(Qt::Key_PageDown);
    expectPage(2);
    EXPECT_EQ(vertical().value(), 0);
    key(Qt::Key_PageUp);
    expectPage(1);
    EXPECT_EQ(vertical().value(), vertical().maximum())
        << "Page Up at the top shows the bottom of the previous page";
}

TEST_F(PreviewTest, LeftAndRightScrollHorizontally)
{
    // Enlarges the page well beyond the width of the viewer, as horizontal scrolling needs a
    // range; the assertion below makes sure two full steps fit.
    preview.ppViewer1->setZoomPercentage(400);
    ASSERT_GT(horizontal().maximum(), 2 * horizontal().singleStep());
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(horizontal().value(), 2 * horizontal().singleStep());
    key(Qt::Key_Left);
    EXPECT_EQ(horizontal().value(), horizontal().singleStep());
}

TEST_F(PreviewTest, ZoomListAppliesEachChoiceAndGivesTheFocusBack)
{
    // Measures the page at 100% as the reference for the percentages below. This changes the
    // viewer's zoom, which the first choice in the loop then replaces.
    const int realWidth = [this] {
        preview.ppViewer1->setZoomPercentage(100);
        return preview.ppViewer1->pageSizeInPixels().width();
    }();
    struct Choice {
        const char *item;
        ReportViewer::ZoomSetting setting;
        int percent; // 0: fitted to the window
    };
    // The page width choice has to stay last, because the check after the loop measures the zoom
    // it leaves behind.
    const Choice choices[] = {
        { "Página Inteira", ReportViewer::ZoomSetting::WholePage, 0 },
        { "10%", ReportViewer::ZoomSetting::Percentage, 10 },
        { "25%", ReportViewer::ZoomSetting::Percentage, 25 },
        { "50%", ReportViewer::ZoomSetting::Percentage, 50 },
        { "75%", ReportViewer::ZoomSetting::Percentage, 75 },
        { "100%", ReportViewer::ZoomSetting::Percentage, 100 },
        { "150%", ReportViewer::ZoomSetting::Percentage, 150 },
        { "Tamanho Normal", ReportViewer::ZoomSetting::Percentage, 100 },
        { "Largura da Página", ReportViewer::ZoomSetting::PageWidth, 0 },
    };
    // Matches the nine rows above, so a new entry in the list fails here until it gets a row of
    // its own.
    ASSERT_EQ(preview.AdrockComboBox1->count(), 9);
    for (const Choice &choice : choices) {
        SCOPED_TRACE(choice.item);
        const int index = preview.AdrockComboBox1->findText(QString::fromUtf8(choice.item));
        ASSERT_GE(index, 0);
        preview.AdrockComboBox1->setFocus();
        preview.AdrockComboBox1->setCurrentIndex(index);
        // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the
        // signal is sent by hand.
        emit preview.AdrockComboBox1->activated(index);
        EXPECT_EQ(viewer().zoomSetting(), choice.setting);
        if (choice.percent > 0) {
            EXPECT_EQ(viewer().zoomPercentage(), choice.percent);
            // With a page 800 pixels wide at 100%, the 25% choice should give 200; one pixel
            // either way allows for rounding.
            EXPECT_NEAR(viewer().pageSizeInPixels().width(), realWidth * choice.percent / 100.0, 1.0);
        }
        EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1);
    }
    // The dead space lies on both sides of the page: a viewport of 1000 pixels with a dead space
    // of 10 leaves 980.
    const int area = viewer().viewport()->width() - 2 * viewer().deadSpace();
    EXPECT_NEAR(viewer().pageSizeInPixels().width(), area, 1) << "page width fills the viewer";
}

TEST_F(PreviewTest, MenuShortcutsWorkWhileThePageBoxHasTheFocus)
{
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), preview.AdrockComboBox1)
        << "Ctrl+Z is the menu's, not the box's undo";
    // Ctrl+Z has moved the focus to the zoom list, so this key is sent there instead of through
    // key().
    QTest::keyClick(preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1);

    // A printer that doesn't exist makes printing fail without paper, and with the print dialog
    // off nothing waits for an answer. The recorded error is the proof that Ctrl+P reached the
    // printing code.
    sample.report->setPrinterName(QStringLiteral("NAO_EXISTE"));
    sample.report->setShowPrintDialog(false);
    key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(errors.messages().size(), 1) << "Ctrl+P prints through the viewer";
    // Two messages are accepted, one naming the missing printer and one beginning "Nenhuma
    // impressora", so the result may differ with the printers installed.
    EXPECT_TRUE(errors.messages().first().contains(QStringLiteral("NAO_EXISTE"))
        || errors.messages().first().startsWith(QStringLiteral("Nenhuma impressora")))
        << errors.messages().first().toStdString();

    EXPECT_TRUE(preview.isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible()) << "Esc closes the window through the menu";
}

TEST_F(PreviewTest, TheContextMenuHoldsTheItemsInOrder)
{
    QWidget *pageArea = viewer().viewport();
    // The event carries the same point twice, relative to the viewport and on the screen.
    QContextMenuEvent request(
        QContextMenuEvent::Mouse, QPoint(50, 50), pageArea->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(pageArea, &request);
    EXPECT_TRUE(preview.PopupMenu1->isVisible()) << "a right click on the page opens the window's menu";
    preview.PopupMenu1->close();

    // Off an amount, the window's own items, with "Exportar..." beside "Imprime"; the items of an
    // amount stay hidden.
    QStringList items;
    // QAction::isVisible() is the action's own setting, not whether the menu is open, so it can
    // still be read after close().
    for (const QAction *action : preview.PopupMenu1->actions()) {
        if (!action->isVisible())
            continue;
        // Writes an item as "Imprime|Ctrl+P" and a separator as "-", so one comparison covers
        // texts, shortcuts and order. PortableText keeps the key names independent of the system's
        // language.
        items << (action->isSeparator()
                ? QStringLiteral("-")
                : action->text() + u'|' + action->shortcut().toString(QKeySequence::PortableText));
    }
    EXPECT_EQ(items,
        (QStringList { QStringLiteral("Imprime|Ctrl+P"), QStringLiteral("Exportar...|Ctrl+E"),
            QStringLiteral("-"), QStringLiteral("Ir para página ...|Ctrl+G"), QStringLiteral("Zoom|Ctrl+Z"),
            QStringLiteral("-"), QStringLiteral("Sair|Esc") }));
    EXPECT_EQ(preview.contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(PreviewTest, TheViewerShowsAWhitePageWithText)
{
    preview.resize(1000, 750);
    QApplication::processEvents();
    const QImage window = preview.grab().toImage();
    EXPECT_TRUE(keepScreenshot(window, QStringLiteral("preview.png")));
    const QImage page = viewer().viewport()->grab().toImage();
    // Two pixels inside the page's edge, so that the sample doesn't fall on the boundary itself.
    const int left = viewer().deadSpace() + 2;
    const int top = viewer().deadSpace() + 2;
    EXPECT_EQ(QColor(page.pixel(left, top)), QColor(Qt::white)) << "the page starts after the dead space";
    EXPECT_NE(QColor(page.pixel(viewer().deadSpace() / 2, top)), QColor(Qt::white))
        << "the dead space is not page";
    int dark = 0;
    const QSize shown = viewer().pageSizeInPixels();
    // Scans the left half of the page's upper third, cut to the grabbed image, since the page can
    // be larger than the viewport.
    for (int y = top; y < std::min(page.height(), top + shown.height() / 3); ++y) {
        for (int x = left; x < std::min(page.width(), left + shown.width() / 2); ++x)
            dark += qGray(page.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 200) << "the title and the first lines are painted";
}

TEST(PreviewExecute, ShowsModallyUntilClosedAndRendersOnOpening)
{
    RecordedErrors errors;
    SmallReport sample(2);
    TF_Preview preview;
    bool seenOpen = false;
    int pagesSeen = 0;
    // Execute() doesn't return while the window is open, so the checks are queued beforehand and
    // run inside its event loop. The click on B_Sair ends that loop; without it the test would
    // hang.
    QTimer::singleShot(0, &preview, [&] {
        seenOpen = preview.isVisible() && preview.isModal();
        pagesSeen = preview.ppViewer1->pageCount();
        QTest::mouseClick(preview.B_Sair, Qt::LeftButton);
    });
    preview.Execute(*sample.report);
    EXPECT_TRUE(seenOpen);
    EXPECT_EQ(pagesSeen, 2);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_TRUE(errors.messages().isEmpty()) << errors.messages().join(u'\n').toStdString();
}

TEST(PreviewExecute, ARenderingErrorGoesToTheApplicationAndTheWindowStaysUsable)
{
    RecordedErrors errors;
    SmallReport sample(2);
    // Throws from the hook that runs as rendering begins, standing in for a query that fails.
    sample.report->layout().setBeforePrint(
        [](ReportLayout &) { throw Error(QStringLiteral("consulta falhou")); });
    TF_Preview preview;
    // Starts as true, so the false expected below can only come from the timer having asked the
    // open window.
    bool executed = true;
    QTimer::singleShot(0, &preview, [&] {
        executed = preview.Executed();
        preview.close();
    });
    preview.Execute(*sample.report);
    EXPECT_FALSE(executed);
    // Comparing the whole list also checks that the error is reported once and not repeated.
    EXPECT_EQ(errors.messages(), QStringList { QStringLiteral("consulta falhou") });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is restored after the failure";
}

} // namespace
