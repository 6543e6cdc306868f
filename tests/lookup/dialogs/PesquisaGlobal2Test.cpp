/*
 * Drives the modal form TF_PesquisaGlobal2 with simulated keys and clicks and checks its statement
 * text, its list and the value it returns. Each test queues a script with whenShown() before it
 * calls open(), because open() blocks until the dialog closes and the queued zero timer fires
 * inside that wait. Checks in the script therefore run before the check on the result. Uses within
 * one test share m_form, so a second open() meets the state the first one left.
 */
#include "C_PesquisaGlobal2.h"
#include "DialogFixture.h"
#include "Query.h"
#include "SearchGridView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace mc;

namespace {

const QString branches = QStringLiteral("select CODIGO, RAZAO as \"Razão Social\", CIDADE from UNIDADE");

class PesquisaGlobal2Test : public DialogFixture {
protected:
    // Column positions count from 1: the result comes from CODIGO (1) and the search starts on
    // Razão Social (2).
    QVariant open(pgStyle style = pgWordSearch, int defaultOperator = 1)
    {
        return m_form.Open(branches, 1, 2, defaultOperator, style);
    }
    // The cast is not checked at run time, so dialog must be the form that open() shows.
    static Query &queryOf(QDialog &dialog) { return static_cast<TF_PesquisaGlobal2 &>(dialog).query(); }

    TF_PesquisaGlobal2 m_form { nullptr };
};

TEST_F(PesquisaGlobal2Test, OperatorListStartsWithContendoAndPositionThreeIsFinalizado)
{
    whenShown([](QDialog &dialog) {
        auto *operators = child<QComboBox>(dialog, "ComboBox2");
        EXPECT_EQ(operators->itemText(0), QStringLiteral("Contendo"));
        EXPECT_EQ(operators->currentText(), QStringLiteral("Finalizado"));
        EXPECT_EQ(child<QComboBox>(dialog, "ComboBox1")->currentText(), QStringLiteral("Razão Social"));
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(dialog, "Word_Search"));
    });
    open(pgWordSearch, 3);
}

TEST_F(PesquisaGlobal2Test, SearchesReplaceTheFilterAndSortsKeepIt)
{
    whenShown([](QDialog &dialog) {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        auto *search = child<QToolButton>(dialog, "B_Pesquisa");
        QTest::keyClicks(box, "natal");
        child<QComboBox>(dialog, "ComboBox1")->setCurrentText("CIDADE");
        QTest::mouseClick(search, Qt::LeftButton);
        // keyClicks() types at the cursor; without clear() the second search would look for
        // "natalo".
        box->clear();
        QTest::keyClicks(box, "o");
        child<QComboBox>(dialog, "ComboBox1")->setCurrentText("Razão Social");
        QTest::mouseClick(search, Qt::LeftButton);
        QHeaderView *header = grid->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, 5));
        // A single WHERE line is left: the CIDADE filter is gone, and the click on title 2 added
        // an order without touching the new filter.
        const QStringList expected { "SELECT * FROM (", branches, ")", "/* Clausula WHERE */",
            "WHERE Upper(\"Razão Social\") LIKE '%O%' ", "/* Clausula ORDER BY */", "ORDER BY \"CIDADE\"" };
        EXPECT_EQ(queryOf(dialog).sql(), expected);
        EXPECT_EQ(columnTexts(grid, 2).first(), QStringLiteral("Belém"));
        child<QRadioButton>(dialog, "RadioIdentico")->setChecked(true);
        box->clear();
        QTest::keyClicks(box, "Loja");
        QTest::mouseClick(search, Qt::LeftButton);
        // RadioIdentico drops Upper() and keeps the typed case, while the order chosen earlier
        // outlives the new search.
        EXPECT_EQ(queryOf(dialog).sql().at(4), QStringLiteral("WHERE \"Razão Social\" LIKE '%Loja%' "));
        EXPECT_EQ(queryOf(dialog).sql().at(6), QStringLiteral("ORDER BY \"CIDADE\""));
        EXPECT_EQ(columnTexts(grid, 0), QStringList({ "40", "60" }));
    });
    open();
}

TEST_F(PesquisaGlobal2Test, EnterInThePanelSearchesAndFocusesTheGridOneMatchStaysOpen)
{
    whenShown([](QDialog &dialog) {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        QTest::keyClicks(box, "ltda");
        QTest::keyClick(box, Qt::Key_Return);
        // A failed ASSERT leaves only this lambda; whenShown() then cancels the dialog, so open()
        // still returns.
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(columnTexts(grid, 0), QStringList({ "10" }));
        EXPECT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_EQ(open(), QVariant(10));
}

TEST_F(PesquisaGlobal2Test, F3AndEscapeWorkInThePanel)
{
    whenShown([](QDialog &dialog) {
        auto *operators = child<QComboBox>(dialog, "ComboBox2");
        QTest::keyClicks(child<QLineEdit>(dialog, "Word_Search"), "loja");
        QTest::keyClick(operators, Qt::Key_F3);
        EXPECT_EQ(
            queryOf(dialog).sql().at(4), QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%LOJA%' "));
        QTest::keyClick(operators, Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible()) << "Enter in the panel searches";
        QTest::keyClick(operators, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(open().isValid());
}

// The first use leaves the operator list on position 4, "=". The second asks for position 1 in the
// single style, yet "=" stays, so that style does not select again.
TEST_F(PesquisaGlobal2Test, SingleStyleKeepsTheListsAndHasNoSearch)
{
    whenShown(
        [](QDialog &dialog) { QTest::keyClick(child<SearchGridView>(dialog, "DBGrid1"), Qt::Key_Escape); });
    open(pgWordSearch, 4);
    whenShown([](QDialog &dialog) {
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        EXPECT_FALSE(child<QWidget>(dialog, "Panel1")->isVisible());
        EXPECT_EQ(child<QComboBox>(dialog, "ComboBox2")->currentText(), QStringLiteral("="));
        QTest::keyClick(grid, Qt::Key_F3);
        // Five lines are the opening line, the statement, the closing bracket and two markers; a
        // search would add a WHERE line.
        EXPECT_EQ(queryOf(dialog).sql().size(), 5);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_EQ(open(pgSingle, 1), QVariant(0));
}

} // namespace
