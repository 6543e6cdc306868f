/*
 * Drives the modal form TF_PesquisaGlobal5 through typing, function keys and clicks, and checks
 * the statement it builds, the rows it lists and the single value it returns. A test queues its
 * script with whenShown() and then calls open(), which blocks until the dialog closes; the two
 * failure paths differ, as a statement that can't be opened throws from open(), while a later
 * failed search goes to the application's handler. An invalid QVariant stands both for a cancel
 * and for accepting an empty list. The form is a fixture member, so two uses in one test share its
 * search text.
 */
#include "C_PesquisaGlobal5.h"
#include "DatabaseError.h"
#include "DialogFixture.h"
#include "Query.h"
#include "SearchGridView.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace mc;

namespace {

const QString branches = QStringLiteral("select CODIGO, RAZAO as \"Razão Social\", CIDADE from UNIDADE");

class PesquisaGlobal5Test : public DialogFixture {
protected:
    // Field and operator positions count from 1. The defaults return CODIGO, search in Razão
    // Social with the third operator and order by CODIGO, so row 0 is the lowest code.
    QVariant open(const QString &sql = branches, int resultField = 1, int defaultField = 2,
        int defaultOperator = 3, pgStyle style = pgWordSearch,
        const QString &orderField = QStringLiteral("CODIGO"))
    {
        return m_form.Open(sql, resultField, defaultField, defaultOperator, style, orderField);
    }

    // Types text into the search box and presses Enter there, as a user would.
    static void typeAndEnter(QDialog &dialog, const QString &text)
    {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        // The box may still hold the text of an earlier use; selecting it makes typing replace it.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    TF_PesquisaGlobal5 m_form { nullptr };
};

TEST_F(PesquisaGlobal5Test, SearchMatchingOneRowAcceptsAtOnce)
{
    whenShown([](QDialog &dialog) { typeAndEnter(dialog, "ltda"); });
    EXPECT_EQ(open(), QVariant(10));
    // The query is closed by the time open() returns, so the result can't depend on its rows.
    EXPECT_FALSE(m_form.query().isActive());
}

// More than one match keeps the dialog open, and the focus stays in the box so that the user can
// type again.
TEST_F(PesquisaGlobal5Test, SearchMatchingTwoRowsStaysOnTheFirstWithTheFocusInTheBox)
{
    whenShown([](QDialog &dialog) {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        EXPECT_EQ(QApplication::focusWidget(), box);
        typeAndEnter(dialog, "loja");
        ASSERT_TRUE(dialog.isVisible());
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        EXPECT_EQ(columnTexts(grid, 0), QStringList({ "40", "60" }));
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(QApplication::focusWidget(), box);
        // The statement is wrapped as a subquery, so the filter and the order can name its
        // aliases, such as Razão Social. The filter line sits at index 4, which other tests rely
        // on.
        const QStringList expected { "SELECT * FROM (", branches, ")", "/* Clausula WHERE */",
            "WHERE Upper(\"Razão Social\") LIKE '%LOJA%' ", "/* Clausula ORDER BY */",
            "ORDER BY \"CODIGO\"" };
        EXPECT_EQ(static_cast<TF_PesquisaGlobal5 &>(dialog).query().sql(), expected);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(open().isValid());
    EXPECT_TRUE(m_errors.isEmpty());
}

// Accepting an empty list gives the same invalid value as a cancel, so a caller can't tell the two
// apart.
TEST_F(PesquisaGlobal5Test, SearchMatchingNothingShowsAnEmptyListAndAcceptingItGivesNull)
{
    whenShown([](QDialog &dialog) {
        typeAndEnter(dialog, "zzz");
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(child<SearchGridView>(dialog, "DBGrid1")->model()->rowCount(), 0);
        QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton);
    });
    const QVariant result = open();
    EXPECT_FALSE(result.isValid());
}

TEST_F(PesquisaGlobal5Test, SecondUseShowsThePreviousTextSelectedAndTheListUnfiltered)
{
    whenShown([](QDialog &dialog) {
        typeAndEnter(dialog, "loja");
        QTest::keyClick(child<QLineEdit>(dialog, "Word_Search"), Qt::Key_Escape);
    });
    EXPECT_FALSE(open().isValid());
    whenShown([](QDialog &dialog) {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        EXPECT_EQ(box->text(), QStringLiteral("loja"));
        EXPECT_EQ(box->selectedText(), QStringLiteral("loja"));
        // All 8 rows are back although the box still shows "loja": the old text is offered again
        // but not applied.
        EXPECT_EQ(columnTexts(child<SearchGridView>(dialog, "DBGrid1"), 0).size(), 8);
        // No selectAll() here on purpose: typing must replace the text the form itself selected,
        // or the search would be for "lojaltda".
        QTest::keyClicks(box, "ltda");
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(open(), QVariant(10));
}

// The order field is passed with blanks around it and still finds the column, so the form trims
// it.
TEST_F(PesquisaGlobal5Test, OrderFieldOrdersTheListAndATitleClickReplacesIt)
{
    whenShown([](QDialog &dialog) {
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        EXPECT_EQ(columnTexts(grid, 0).first(), QStringLiteral("50")); // the null name first
        const int cidade = 2;
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
            QPoint(grid->horizontalHeader()->sectionViewportPosition(cidade) + 5, 5));
        const QStringList lines = static_cast<TF_PesquisaGlobal5 &>(dialog).query().sql();
        // Without a search there is no WHERE line, which puts the ORDER BY marker at index 4
        // instead of 5. A size of 6 also shows that the new order replaced the old one.
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines.at(4), QStringLiteral("/* Clausula ORDER BY */"));
        EXPECT_EQ(lines.at(5), QStringLiteral("ORDER BY \"CIDADE\""));
        EXPECT_EQ(columnTexts(grid, 2).first(), QStringLiteral("Belém"));
    });
    open(branches, 1, 2, 3, pgWordSearch, QStringLiteral(" Razão Social "));
}

// A column named ROWID is hidden in the grid and left out of the search list, yet it still takes a
// position: result field 2 is CODIGO and default field 3 is RAZAO.
TEST_F(PesquisaGlobal5Test, RowAddressIsNeitherShownNorOfferedButCounted)
{
    whenShown([](QDialog &dialog) {
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        EXPECT_TRUE(grid->isColumnHidden(0));
        EXPECT_FALSE(grid->isColumnHidden(1));
        auto *columns = child<QComboBox>(dialog, "ComboBox1");
        EXPECT_EQ(columns->count(), 2);
        EXPECT_EQ(columns->currentText(), QStringLiteral("RAZAO"));
        typeAndEnter(dialog, "ltda");
    });
    EXPECT_EQ(open("select ID_FILIAL as ROWID, CODIGO, RAZAO from UNIDADE", 2, 3), QVariant(10));
}

// The list starts with Iniciado here, whereas in TF_PesquisaGlobal2 it starts with Contendo, so
// the same position number selects different operators in the two forms.
TEST_F(PesquisaGlobal5Test, DefaultOperatorThreeIsContendo)
{
    whenShown([](QDialog &dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, "ComboBox2")->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(child<QComboBox>(dialog, "ComboBox2")->itemText(0), QStringLiteral("Iniciado"));
    });
    open();
}

TEST_F(PesquisaGlobal5Test, SingleStyleHasNoSearchAndEnterInTheGridAccepts)
{
    whenShown([](QDialog &dialog) {
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        EXPECT_FALSE(child<QWidget>(dialog, "Panel1")->isVisible());
        EXPECT_FALSE(child<QToolButton>(dialog, "B_Localiza")->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), grid);
        const QStringList before = static_cast<TF_PesquisaGlobal5 &>(dialog).query().sql();
        QTest::keyClick(grid, Qt::Key_F3);
        // F3 must leave the statement as it was, since this style has no search.
        EXPECT_EQ(static_cast<TF_PesquisaGlobal5 &>(dialog).query().sql(), before);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    // Ordered by CODIGO the list begins 0, 10, so one step down reaches code 10, and result field
    // 2 gives its name.
    EXPECT_EQ(open(branches, 2, 2, 3, pgSingle), QVariant(QStringLiteral("Comércio Ávila Ltda")));
}

// F3 searches from any of these controls, but Enter outside the box accepts the current row. The
// same key in TF_PesquisaGlobal2's panel searches instead.
TEST_F(PesquisaGlobal5Test, KeysOutsideTheSearchBoxGoToTheFormMenu)
{
    whenShown([](QDialog &dialog) {
        auto *operators = child<QComboBox>(dialog, "ComboBox2");
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        QTest::keyClicks(box, "Natal");
        operators->setCurrentText("=");
        child<QRadioButton>(dialog, "RadioIdentico")->setChecked(true);
        child<QComboBox>(dialog, "ComboBox1")->setCurrentText("CIDADE");
        QTest::keyClick(operators, Qt::Key_F3);
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(static_cast<TF_PesquisaGlobal5 &>(dialog).query().sql().at(4),
            QStringLiteral("WHERE \"CIDADE\" = 'Natal' "));
        EXPECT_EQ(
            columnTexts(child<SearchGridView>(dialog, "DBGrid1"), 0), QStringList({ "40", "50", "60" }));
        // Three rows match, and the first of them, 40, is current after the search, so it is the
        // value returned.
        QTest::keyClick(child<QRadioButton>(dialog, "RadioMaiuscula"), Qt::Key_Return);
    });
    EXPECT_EQ(open(), QVariant(40));
}

// The button follows the text, but Enter does not depend on the button.
TEST_F(PesquisaGlobal5Test, LocalizarIsEnabledOnlyWithTextButEnterSearchesAnyway)
{
    whenShown([](QDialog &dialog) {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        auto *button = child<QToolButton>(dialog, "B_Localiza");
        EXPECT_FALSE(button->isEnabled());
        QTest::keyClicks(box, "a");
        EXPECT_TRUE(button->isEnabled());
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_FALSE(button->isEnabled());
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(static_cast<TF_PesquisaGlobal5 &>(dialog).query().sql().at(4),
            QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%%' "));
        // An empty search still filters: LIKE '%%' does not match null, so the row with the null
        // name drops out and 7 of the 8 rows remain.
        EXPECT_EQ(columnTexts(child<SearchGridView>(dialog, "DBGrid1"), 0).size(), 7);
    });
    open();
}

TEST_F(PesquisaGlobal5Test, DoubleClickAcceptsTheCurrentRow)
{
    whenShown([](QDialog &dialog) {
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        // Row 2 of 0, 10, 20 is the expected result; the plain click makes it current before the
        // double-click accepts it.
        const QRect cell = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(open(), QVariant(20));
}

// One text to type, the filter line it must produce and the codes that match. A single code means
// that the search closes the dialog; none or several leave it open.
struct BadInputCase {
    const char *name;
    QString typed;
    QString filterLine;
    QStringList codes;
};

class PesquisaGlobal5BadInputTest : public PesquisaGlobal5Test,
                                    public ::testing::WithParamInterface<BadInputCase> { };

TEST_P(PesquisaGlobal5BadInputTest, TypedTextStaysInsideTheLiteral)
{
    const BadInputCase c = GetParam();
    // Filled by the script through a reference, which holds because open() returns only after the
    // script has run.
    QStringList shown;
    whenShown([&shown, c](QDialog &dialog) {
        child<QRadioButton>(dialog, "RadioIdentico")->setChecked(true);
        typeAndEnter(dialog, c.typed);
        // After a single match the dialog has already closed, so there is no list to read and
        // shown stays empty.
        if (dialog.isVisible())
            shown = columnTexts(child<SearchGridView>(dialog, "DBGrid1"), 0);
    });
    const QVariant result = open();
    // The statement text can still be read after the dialog has closed, which lets this check
    // cover the cases that accept at once.
    EXPECT_EQ(m_form.query().sql().at(4), c.filterLine);
    EXPECT_TRUE(m_form.query().params().empty()) << "a colon in the literal became a parameter";
    if (c.codes.size() == 1) {
        // One match accepts the dialog at once.
        EXPECT_EQ(result.toString(), c.codes.first());
    } else {
        EXPECT_FALSE(result.isValid());
        EXPECT_EQ(shown, c.codes);
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

// Each quote typed is doubled, so ' or ''=' becomes '' or ''''='' within the literal. The
// underscore is passed on as it is and LIKE reads it as any one character. Two texts repeat the
// markers the form puts in its statement, which must remain plain data.
INSTANTIATE_TEST_SUITE_P(Texts, PesquisaGlobal5BadInputTest,
    ::testing::Values(
        BadInputCase { "QuoteAndOr", "' or ''='", "WHERE \"Razão Social\" LIKE '%'' or ''''=''%' ", {} },
        BadInputCase { "ColonSemicolonMarker", "o: norte; /* Clausula WHERE */",
            "WHERE \"Razão Social\" LIKE '%o: norte; /* Clausula WHERE */%' ", { "60" } },
        BadInputCase { "Underscore", "a_C", "WHERE \"Razão Social\" LIKE '%a_C%' ", { "40", "60" } },
        BadInputCase { "CommentAndKeywords", "-- drop table FILIAL",
            "WHERE \"Razão Social\" LIKE '%-- drop table FILIAL%' ", { "70" } },
        BadInputCase { "OrderMarkerText", "*/ /* Clausula ORDER BY */ --",
            "WHERE \"Razão Social\" LIKE '%*/ /* Clausula ORDER BY */ --%' ", {} }),
    [](const auto &info) { return std::string(info.param.name); });

// An error in a search reaches the handler set by the fixture instead of leaving open(). The form
// has to be usable afterwards: cursor restored, query closed, list empty and the OK button
// working.
TEST_F(PesquisaGlobal5Test, FailedSearchReachesTheErrorHandlingAndTheDialogStaysOpen)
{
    whenShown([this](QDialog &dialog) {
        typeAndEnter(dialog, "a");
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(m_errors.size(), 1);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
        EXPECT_FALSE(static_cast<TF_PesquisaGlobal5 &>(dialog).query().isActive());
        EXPECT_EQ(child<SearchGridView>(dialog, "DBGrid1")->model()->rowCount(), 0);
        QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton);
    });
    // DefaultField 0 leaves the search-column list without a selection.
    EXPECT_FALSE(open(branches, 1, 0).isValid());
}

// Rows are loaded in portions. columnTexts() is avoided here because it would fetch the whole list
// by itself and hide whether scrolling does so.
TEST_F(PesquisaGlobal5Test, LongListFetchesRowsAsTheUserScrolls)
{
    const QString numbers
        = QStringLiteral("with recursive N(I) as (select 1 union all select I + 1 from N where I < 5000) "
                         "select I as CODIGO, 'Nome ' || I as NOME from N");
    whenShown([](QDialog &dialog) {
        auto *grid = child<SearchGridView>(dialog, "DBGrid1");
        const int first = grid->model()->rowCount();
        EXPECT_LT(first, 5000);
        // Ctrl+End goes to the last row loaded so far, which makes the grid ask for more. The
        // limit of 200 rounds ends the loop if no more rows arrive.
        for (int i = 0; i < 200 && grid->model()->rowCount() < 5000; ++i) {
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(grid->model()->rowCount(), 5000);
        EXPECT_EQ(grid->model()->index(4999, 1).data().toString(), QStringLiteral("Nome 5000"));
        // The last portion may have arrived after the previous jump, so one more is needed to make
        // row 4999 current.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_EQ(open(numbers, 1, 2, 3, pgWordSearch, QString()), QVariant(5000));
}

// No script is queued because open() must throw before any dialog appears. The report form handles
// the same situation differently and returns no value.
TEST_F(PesquisaGlobal5Test, StatementThatFailsToOpenRaisesBeforeTheDialogShows)
{
    EXPECT_THROW(open("select NOPE from UNIDADE"), DatabaseError);
}

} // namespace
