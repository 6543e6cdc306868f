/*
 * Drives the search bar of the print preview with simulated keys and clicks, then checks the
 * counter label, the page shown, the page box and the matched text. SetUp shows the window over a
 * three-page report and waits until it is active, because many keys go to whichever widget holds
 * the focus. search() enters a query through Ctrl+F, currentText() reads the match back from the
 * report page, and markedPixels() looks for the mark in a grab of the viewer. Errors that reach
 * the application's handler are collected and fail the test in TearDown.
 */
#include "Application.h"
#include "NumEdit.h"
#include "ReportViewer.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "SmallReport.h"
#include "U_Preview.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace mc;

namespace {

// The preview of a three-page list: the title "Relatório de teste" on every page, lines
// "Linha 1" to "Linha 21", ten to a page.
class PreviewSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler goes in before bindReport() and show(), so errors raised while the report
        // opens are recorded too.
        Application::instance().setDialogs(std::make_unique<ScriptedDialogs>());
        Application::instance().setExceptionHandler(
            [this](QObject *, const std::exception &error) { errors << QString::fromUtf8(error.what()); });
        preview.bindReport(*sample.report);
        preview.resize(1000, 750);
        preview.show();
        preview.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
        ASSERT_EQ(preview.ppViewer1->pageCount(), 3);
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it has to be gone before the fixture is destroyed.
        Application::instance().resetExceptionHandler();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }

    // Looks the focus up at the moment of the key press, so the same shortcut can be tried from
    // different widgets.
    void keyInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Selecting the old text first makes the typed text replace it; Return then starts the search.
    void search(const QString &text)
    {
        keyInFocus(Qt::Key_F, Qt::ControlModifier);
        preview.E_Busca->selectAll();
        QTest::keyClicks(preview.E_Busca, text);
        QTest::keyClick(preview.E_Busca, Qt::Key_Return);
    }
    // The text of the current occurrence as printed.
    QString currentText() const
    {
        // A match holds a page and an index into that page's items, so the result is the whole
        // item and not the query: "LINHA 2" can give "Linha 20".
        const TextMatch *match = preview.search().currentMatch();
        if (!match)
            return QString();
        const ReportPage &page = preview.ppViewer1->document()->page(match->page);
        return page.text(page.items()[match->item]).toString();
    }

    // Pixels of area in the viewer painted in the mark's orange.
    int markedPixels(const QRect &area) const
    {
        // The area is in viewport coordinates and has to lie within the grabbed image.
        const QImage shown = preview.ppViewer1->viewport()->grab().toImage();
        int marked = 0;
        // QRect::bottom() and right() are the last row and column inside the area, hence <=.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor colour(shown.pixel(x, y));
                // Orange over white or black text: strong red, little blue.
                marked += colour.red() > 180 && colour.blue() < 150 && colour.green() < 220 ? 1 : 0;
            }
        }
        return marked;
    }

    QStringList errors;
    SmallReport sample { 3 };
    // Declared after sample so that it is destroyed first, while the report bound to it still
    // exists.
    TF_Preview preview;
};

// The same key has two effects depending on the focus: the first Esc closes the bar and hands the
// focus to the page box, and the second, sent from there, closes the window.
TEST_F(PreviewSearchTest, CtrlFOpensTheBarAndEscClosesItBeforeTheWindow)
{
    EXPECT_FALSE(preview.PanelBusca->isVisible());
    keyInFocus(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(preview.PanelBusca->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), preview.E_Busca);

    QTest::keyClick(preview.E_Busca, Qt::Key_Escape);
    EXPECT_FALSE(preview.PanelBusca->isVisible());
    EXPECT_TRUE(preview.isVisible()) << "Esc in the search bar leaves the window open";
    EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1);

    QTest::keyClick(preview.NumEdit1, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible()) << "Esc outside the bar still closes the window";
}

TEST_F(PreviewSearchTest, StepsThroughTheOccurrencesAcrossPagesBothWays)
{
    // "LINHA 2" finds "Linha 2" (page 1), "Linha 20" (page 2) and "Linha 21" (page 3).
    struct Step {
        const char *name;
        std::function<void()> action;
        const char *status;
        int page;
        const char *text;
    };
    // The rows depend on their order, as each starts from the occurrence the row before left: 1,
    // 2, 3, round to 1, back round to 3, 2, 3, 2, 3. Enter starts a search after new text but goes
    // on to the next occurrence when the text is unchanged.
    const Step steps[] = {
        { "Enter searches", [this] { search(QStringLiteral("LINHA 2")); }, "1 de 3", 1, "Linha 2" },
        { "Enter again goes on", [this] { QTest::keyClick(preview.E_Busca, Qt::Key_Return); }, "2 de 3", 2,
            "Linha 20" },
        { "F3", [this] { keyInFocus(Qt::Key_F3); }, "3 de 3", 3, "Linha 21" },
        { "F3 after the last", [this] { keyInFocus(Qt::Key_F3); }, "1 de 3", 1, "Linha 2" },
        { "Shift+F3 before the first", [this] { keyInFocus(Qt::Key_F3, Qt::ShiftModifier); }, "3 de 3", 3,
            "Linha 21" },
        { "button Anterior", [this] { QTest::mouseClick(preview.B_BuscaAnterior, Qt::LeftButton); }, "2 de 3",
            2, "Linha 20" },
        { "button Próxima", [this] { QTest::mouseClick(preview.B_BuscaProxima, Qt::LeftButton); }, "3 de 3",
            3, "Linha 21" },
        { "Shift+Enter", [this] { QTest::keyClick(preview.E_Busca, Qt::Key_Return, Qt::ShiftModifier); },
            "2 de 3", 2, "Linha 20" },
        { "F3 from the page box",
            [this] {
                // Takes the focus out of the search bar, so F3 has to work from elsewhere in the
                // window.
                preview.NumEdit1->setFocus();
                keyInFocus(Qt::Key_F3);
            },
            "3 de 3", 3, "Linha 21" },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(preview.L_Busca->text(), QString::fromUtf8(step.status));
        EXPECT_EQ(preview.ppViewer1->currentPage(), step.page);
        EXPECT_EQ(preview.NumEdit1->value(), step.page) << "the page box follows the occurrence";
        EXPECT_EQ(currentText(), QString::fromUtf8(step.text));
        EXPECT_EQ(preview.L_Status->text(), QStringLiteral("Página %1 de 3").arg(step.page));
    }
}

// The title stands once on each of the three pages, so a search begun on page 2 lands on
// occurrence 2 of 3.
TEST_F(PreviewSearchTest, IgnoresCaseAndAccentsAndStartsAtThePageShown)
{
    preview.ppViewer1->gotoPage(2);
    search(QStringLiteral("RELATORIO"));
    EXPECT_EQ(preview.L_Busca->text(), QStringLiteral("2 de 3")) << "the title of the page shown comes first";
    EXPECT_EQ(currentText(), QStringLiteral("Relatório de teste"));
    EXPECT_EQ(preview.ppViewer1->currentPage(), 2);
}

TEST_F(PreviewSearchTest, SaysSoWhenNothingIsFoundAndStaysOnThePage)
{
    preview.ppViewer1->gotoPage(2);
    search(QStringLiteral("balancete"));
    EXPECT_EQ(preview.L_Busca->text(), QStringLiteral("Nenhuma ocorrência de \"balancete\" no relatório"));
    EXPECT_EQ(preview.ppViewer1->currentPage(), 2);
    // With no occurrence to go to, F3 must leave the page alone.
    keyInFocus(Qt::Key_F3);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 2);

    QTest::keyClicks(preview.E_Busca, QStringLiteral("x"));
    EXPECT_EQ(preview.L_Busca->text(), QString()) << "editing the text drops the old answer";
}

TEST_F(PreviewSearchTest, MarksTheOccurrenceOnThePage)
{
    search(QStringLiteral("linha 21"));
    ASSERT_NE(preview.search().currentMatch(), nullptr);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 3);
    // Lets pending scrolling and painting finish before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(keepScreenshot(preview.grab().toImage(), QStringLiteral("preview-search.png")));
    const QRect area = preview.ppViewer1->viewportRect(preview.search().currentMatch()->area);
    EXPECT_TRUE(preview.ppViewer1->viewport()->rect().contains(area))
        << "the occurrence is scrolled into view";
    // A third is enough because the glyphs cover part of the mark: an area of 90 by 12 pixels
    // needs more than 360 orange ones.
    EXPECT_GT(markedPixels(area), area.width() * area.height() / 3) << "the occurrence is marked";

    QTest::keyClick(preview.E_Busca, Qt::Key_Escape);
    // The rectangle was copied before Esc, so the same pixels can be checked without asking for
    // the match again.
    QApplication::processEvents();
    EXPECT_EQ(markedPixels(area), 0) << "closing the bar removes the mark";
}

} // namespace
