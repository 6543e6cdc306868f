/*
 * Plays a user against the search form and checks what its dialog lists, how keys, buttons and
 * title clicks act, and what the form reports afterwards. Each test hands whenShown a callback and
 * then calls Open(); the callback works on the visible dialog, and checks after Open() read the
 * returned value and the stored results. Statement, ResultField and WordSearch therefore have to
 * be set before Open(), and whenShown has to be registered before it too. The form is a member of
 * the fixture, so its results can still be read once the dialog has closed.
 */
#include "C_PesquisaGlobal.h"
#include "DialogFixture.h"
#include "Query.h"
#include "SearchGridView.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace mc;

namespace {

// The column is upper-cased but the parameter is not, so the form has to bind upper-case text for
// a lower-case entry to match.
const QString statement
    = QStringLiteral("select CODIGO, RAZAO from UNIDADE where Upper(RAZAO) like :WordSearch");

class PesquisaGlobalTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // These are defaults for a form that GoogleTest has already constructed with the fixture;
        // a test may replace them as long as it does so before Open().
        m_form.query().setSqlText(statement);
        // Result fields count from 1 in select-list order, so 2 makes Open() return RAZAO, while
        // GetResults(1) still gives CODIGO.
        m_form.ResultField = 2;
        m_form.WordSearch = true;
    }

    // Mouse events of a header go to its viewport, so the section's left edge is taken in viewport
    // coordinates and the click lands five pixels inside it.
    static void clickTitle(SearchGridView *grid, int column)
    {
        QHeaderView *header = grid->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, 5));
    }

    TF_PesquisaGlobal m_form { nullptr };
};

TEST_F(PesquisaGlobalTest, ShowClearsTheBoxAndListsEveryRowThePatternMatches)
{
    whenShown([](QDialog &dialog) {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), box);
        auto &query = static_cast<TF_PesquisaGlobal &>(dialog).query();
        // The empty box gives "%%", which LIKE accepts for any text that is not null. Asking for
        // the parameter in lower case also shows that its name is matched without regard to case.
        EXPECT_EQ(query.paramByName("wordsearch").value().toString(), QStringLiteral("%%"));
        EXPECT_EQ(query.sql(), QStringList({ statement }));
        EXPECT_EQ(columnTexts(child<SearchGridView>(dialog, "DBGrid1"), 0).size(), 7);
    });
    // The callback accepts no row, and an invalid QVariant is how Open() tells that apart from a
    // chosen value.
    EXPECT_FALSE(m_form.Open().isValid());
}

TEST_F(PesquisaGlobalTest, EnterInTheBoxSearchesAndFocusesTheGridWhereEnterAccepts)
{
    whenShown([](QDialog &dialog) {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        // This choice anchors the pattern at the start of the name: " loja" is trimmed,
        // upper-cased and bound as "LOJA%", without the leading percent sign that the other tests
        // get.
        child<QRadioButton>(dialog, "RadioButton2")->setChecked(true);
        QTest::keyClicks(box, " loja");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(
            static_cast<TF_PesquisaGlobal &>(dialog).query().paramByName("WordSearch").value().toString(),
            QStringLiteral("LOJA%"));
        QStringList codes = columnTexts(grid, 0);
        // The statement has no order by, so the database may return the two rows either way round.
        // The codes are sorted before comparing, and the accepted code may be 40 or 60 below.
        codes.sort();
        EXPECT_EQ(codes, QStringList({ "40", "60" }));
        EXPECT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    const QVariant result = m_form.Open();
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(m_form.GetResults(2), result);
    EXPECT_TRUE(m_form.GetResults(1) == QVariant(40) || m_form.GetResults(1) == QVariant(60));
    // The statement selects two columns, so field 3 is out of range and yields an invalid value.
    EXPECT_FALSE(m_form.GetResults(3).isValid());
    EXPECT_FALSE(m_form.query().isActive());
}

TEST_F(PesquisaGlobalTest, CancelledUseKeepsTheLastAcceptedRow)
{
    whenShown([](QDialog &dialog) {
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        // Sorting by CODIGO first settles which row the Down key reaches; otherwise that would
        // depend on the order the database happens to use.
        clickTitle(grid, 0);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::mouseDClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
    });
    EXPECT_EQ(m_form.Open(), QVariant(QStringLiteral("Comércio Ávila Ltda")));
    whenShown(
        [](QDialog &dialog) { QTest::keyClick(child<SearchGridView>(dialog, "DBGrid1"), Qt::Key_Escape); });
    // Escape makes this second Open() return nothing, yet GetResults still answers from the row
    // accepted in the first one. A caller must test the returned value, not the stored results, to
    // know whether the user chose.
    EXPECT_FALSE(m_form.Open().isValid());
    EXPECT_EQ(m_form.GetResults(1), QVariant(10));
    EXPECT_EQ(m_form.GetResults(2), QVariant(QStringLiteral("Comércio Ávila Ltda")));
}

TEST_F(PesquisaGlobalTest, TitleClicksToggleTheOrderAndKeepTheBoundPattern)
{
    whenShown([](QDialog &dialog) {
        auto &query = static_cast<TF_PesquisaGlobal &>(dialog).query();
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        QTest::keyClicks(child<QLineEdit>(dialog, "Word_Search"), "o");
        QTest::mouseClick(child<QToolButton>(dialog, "B_Pesquisa"), Qt::LeftButton);
        clickTitle(grid, 0);
        // The adjacent literals form one single line. The sort is spliced into the statement text,
        // and the trailing SQL comment records the direction, so the next click on the same title
        // can be seen to turn ASC into DESC.
        EXPECT_EQ(query.sql(),
            QStringList({ "select CODIGO, RAZAO from UNIDADE  where Upper(RAZAO) like :WordSearch"
                          " order by \"CODIGO\" ASC /* ORDER ASC */" }));
        EXPECT_EQ(columnTexts(grid, 0), QStringList({ "10", "20", "30", "40", "60", "70" }));
        clickTitle(grid, 0);
        EXPECT_EQ(columnTexts(grid, 0), QStringList({ "70", "60", "40", "30", "20", "10" }));
        EXPECT_TRUE(query.sql().first().endsWith(" order by \"CODIGO\" DESC /* ORDER DESC */"));
        // A click on a different title sorts by that column, and "%O%" has to stay bound although
        // the statement text was replaced three times.
        clickTitle(grid, 1);
        EXPECT_EQ(columnTexts(grid, 1).first(), QStringLiteral("Comércio Ávila Ltda"));
        EXPECT_EQ(query.paramByName("WordSearch").value().toString(), QStringLiteral("%O%"));
    });
    m_form.Open();
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_F(PesquisaGlobalTest, FailedSortSaysSoAndRestoresTheStatement)
{
    // The split takes the "order by" inside the literal for the statement's own: the sorted text
    // leaves the literal open and fails to run.
    const QString aliased = QStringLiteral(
        "select CODIGO, RAZAO from UNIDADE where Upper(RAZAO) like :WordSearch and CIDADE <> 'x order by'");
    m_form.query().setSqlText(aliased);
    whenShown([aliased](QDialog &dialog) {
        auto &query = static_cast<TF_PesquisaGlobal &>(dialog).query();
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        QTest::keyClicks(child<QLineEdit>(dialog, "Word_Search"), "loja");
        QTest::keyClick(child<QLineEdit>(dialog, "Word_Search"), Qt::Key_Return);
        clickTitle(grid, 0);
        // After the failed sort the earlier text is back and the query is open again with the two
        // "loja" rows, so the user keeps the list that was there before the click.
        EXPECT_EQ(query.sql(), QStringList({ aliased }));
        EXPECT_TRUE(query.isActive());
        EXPECT_EQ(columnTexts(grid, 1).size(), 2);
    });
    m_form.Open();
    // The size is asserted because the next lines call first(), which must not be used on an empty
    // list. The failure reaches the user as one message box and leaves m_errors empty.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().first().text, QStringLiteral("Erro no filtro!"));
    EXPECT_EQ(m_dialogs->messages().first().icon, Dialogs::Icon::Error);
    EXPECT_EQ(m_dialogs->messages().first().buttons, Dialogs::Ok);
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(PesquisaGlobalTest, KeysInTheSearchPanelAndTheGrid)
{
    whenShown([](QDialog &dialog) {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        auto &query = static_cast<TF_PesquisaGlobal &>(dialog).query();
        QTest::keyClicks(box, "ltda");
        // Neither F3 nor Escape acts while the box has the key: the pattern stays "%%" and the
        // dialog stays open. The same F3 sent to the grid then searches for the text still in the
        // box, and Escape there closes the dialog.
        QTest::keyClick(box, Qt::Key_F3);
        QTest::keyClick(box, Qt::Key_Escape);
        // A failed ASSERT inside the lambda returns from the lambda alone; the checks after Open()
        // still run.
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(query.paramByName("WordSearch").value().toString(), QStringLiteral("%%"));
        QTest::keyClick(grid, Qt::Key_F3);
        EXPECT_EQ(query.paramByName("WordSearch").value().toString(), QStringLiteral("%LTDA%"));
        EXPECT_EQ(columnTexts(grid, 0), QStringList({ "10" }));
        ASSERT_TRUE(dialog.isVisible()) << "one match does not accept this dialog";
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(m_form.Open().isValid());
}

TEST_F(PesquisaGlobalTest, WithoutWordSearchTheStatementRunsUnchangedAndF3IsInert)
{
    // With the flag off, the search panel is hidden and the statement runs without a parameter, in
    // its own order. Descending CODIGO puts 70 on the first row, which Enter accepts and
    // ResultField 1 returns.
    m_form.WordSearch = false;
    m_form.ResultField = 1;
    m_form.query().setSqlText("select CODIGO, RAZAO from UNIDADE order by CODIGO desc");
    whenShown([](QDialog &dialog) {
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        EXPECT_FALSE(child<QWidget>(dialog, "Panel1")->isVisible());
        EXPECT_EQ(columnTexts(grid, 0).size(), 8);
        QTest::keyClick(grid, Qt::Key_F3);
        auto &query = static_cast<TF_PesquisaGlobal &>(dialog).query();
        EXPECT_TRUE(query.isActive());
        EXPECT_EQ(query.sql(), QStringList({ "select CODIGO, RAZAO from UNIDADE order by CODIGO desc" }));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_EQ(m_form.Open(), QVariant(70));
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(PesquisaGlobalTest, StatementWithoutTheParameterFailsAtShowAndTheDialogStaysOpen)
{
    m_form.query().setSqlText("select CODIGO from UNIDADE");
    whenShown([this](QDialog &dialog) {
        // Binding WordSearch fails because the statement has no such parameter. The error is
        // already recorded when the callback runs, and pressing B_OK afterwards yields no result.
        EXPECT_EQ(m_errors.size(), 1);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton);
    });
    EXPECT_FALSE(m_form.Open().isValid());
}

} // namespace
