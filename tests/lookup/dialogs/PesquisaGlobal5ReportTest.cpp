/*
 * Exercises the modal form TF_PesquisaGlobal5Report, which returns a list of texts from ticked
 * rows or from the current row, and the SelectionGridModel that holds the ticks. A test queues a
 * script with whenShown(), then open() fills parametrosPesquisa and blocks until the script has
 * closed the dialog. The outcome has three shapes: no value after a cancel or a statement that
 * can't be used, an empty list when nothing was ticked, and otherwise the chosen texts. The
 * parameters return to their defaults after a use, so they have to be filled again before the next
 * one.
 */
#include "C_PesquisaGlobal5Report.h"
#include "DialogFixture.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "SearchGridView.h"
#include "SelectionGridModel.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace mc;

namespace {

// SEL is a constant 0 in the statement, so rows arrive unticked each time it is opened.
const QString threeRows
    = QStringLiteral("select 0 as SEL, CODIGO, RAZAO from UNIDADE where CODIGO between 10 and 30");
const QString withFlag = QStringLiteral("select 0 as SEL, CODIGO, RAZAO, ATIVO from UNIDADE");

class PesquisaGlobal5ReportTest : public DialogFixture {
protected:
    // ResultField counts from 1 and leaves SEL out: for SEL, CODIGO, RAZAO, 1 means CODIGO and 2
    // means RAZAO. Fields not set here keep their defaults or what the test assigned before the
    // call.
    std::optional<QStringList> open(const QString &sql, bool multi, int resultField = 1)
    {
        m_form.parametrosPesquisa.Sql = sql;
        m_form.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        m_form.parametrosPesquisa.ResultField = resultField;
        return m_form.Open();
    }
    static Query &queryOf(QDialog &dialog) { return static_cast<TF_PesquisaGlobal5Report &>(dialog).query(); }
    static SearchGridView *gridOf(QDialog &dialog)
    {
        return child<SearchGridView>(dialog, "cxGrid1DBTableView1");
    }
    // visualRect() answers in viewport coordinates, so the click has to go to the viewport, and
    // the cell must be scrolled into view. A click in column 0 toggles the tick in multiple
    // selection; another column only moves the current row.
    static void clickCell(SearchGridView *grid, int row, int column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
            grid->visualRect(grid->model()->index(row, column)).center());
    }
    static void typeAndEnter(QDialog &dialog, const QString &text)
    {
        auto *box = child<QLineEdit>(dialog, "Word_Search");
        // Selecting first makes the typed text replace what the box held instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // These are the values a finished, cancelled or failed use must leave behind. A test that
    // wants to prove the reset sets one of them to something else before calling open().
    void expectReset() const
    {
        const TParametrosPesquisa &p = m_form.parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }

    TF_PesquisaGlobal5Report m_form { nullptr };
};

TEST_F(PesquisaGlobal5ReportTest, TwoTickedOfThreeComeBackInQueryOrder)
{
    whenShown([](QDialog &dialog) {
        SearchGridView *grid = gridOf(dialog);
        EXPECT_TRUE(child<QWidget>(dialog, "pnlMultiplasSelecao")->isVisible());
        EXPECT_FALSE(child<QWidget>(dialog, "pnlAtivo")->isVisible());
        EXPECT_FALSE(grid->isColumnHidden(0));
        EXPECT_TRUE(grid->model()->headerData(0, Qt::Horizontal).toString().isEmpty());
        EXPECT_EQ(grid->columnWidth(0), 41);
        ASSERT_EQ(columnTexts(grid, 1), QStringList({ "10", "20", "30" }));
        // Row 2 is ticked before row 0, yet the result is 10, 30: the list follows the rows, not
        // the order of the clicks.
        clickCell(grid, 2, 0);
        clickCell(grid, 0, 0);
        EXPECT_EQ(grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton);
    });
    EXPECT_EQ(open(threeRows, true), QStringList({ "10", "30" }));
    expectReset();
}

// The second click takes the tick back. Accepting then gives a list without entries, which callers
// can tell from a cancel because the optional still has a value.
TEST_F(PesquisaGlobal5ReportTest, NothingTickedGivesAnEmptyList)
{
    whenShown([](QDialog &dialog) {
        clickCell(gridOf(dialog), 1, 0);
        clickCell(gridOf(dialog), 1, 0);
        QTest::keyClick(gridOf(dialog), Qt::Key_Return);
    });
    const auto result = open(threeRows, true);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isEmpty());
}

// With a single row in the list, accepting returns it even though its box is empty. Comparing the
// optional with a plain list also demands that a value is present.
TEST_F(PesquisaGlobal5ReportTest, OnlyRowComesBackUnticked)
{
    whenShown([](QDialog &dialog) { QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton); });
    EXPECT_EQ(open("select 0 as SEL, CODIGO, RAZAO from UNIDADE where CODIGO = 40", true, 2),
        QStringList({ "Loja_Centro" }));
}

// Without SEL the columns start at CODIGO, so ResultField 2 is RAZAO and the clicked row 1 is code
// 20 of 10, 20, 30.
TEST_F(PesquisaGlobal5ReportTest, SingleSelectionReturnsTheCurrentRow)
{
    whenShown([](QDialog &dialog) {
        SearchGridView *grid = gridOf(dialog);
        EXPECT_FALSE(child<QWidget>(dialog, "pnlMultiplasSelecao")->isVisible());
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CODIGO"));
        clickCell(grid, 1, 1);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_EQ(open("select CODIGO, RAZAO from UNIDADE where CODIGO between 10 and 30", false, 2),
        QStringList({ "Distribuidora D'Ângelo" }));
}

// Single selection differs from multiple selection here: with no current row the list holds one
// empty text rather than no entry.
TEST_F(PesquisaGlobal5ReportTest, SingleSelectionOnAnEmptyListReturnsOneEmptyText)
{
    whenShown([](QDialog &dialog) {
        typeAndEnter(dialog, "zzz");
        QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton);
    });
    EXPECT_EQ(open("select CODIGO, RAZAO from UNIDADE", false), QStringList({ QString() }));
}

TEST_F(PesquisaGlobal5ReportTest, CancelEscapeAndCloseReturnNothingAndReset)
{
    const std::vector<std::function<void(QDialog &)>> ways {
        [](QDialog &dialog) { QTest::mouseClick(child<QToolButton>(dialog, "B_Cancela"), Qt::LeftButton); },
        [](QDialog &dialog) { QTest::keyClick(child<QLineEdit>(dialog, "Word_Search"), Qt::Key_Escape); },
        [](QDialog &dialog) { dialog.close(); }
    };
    for (const auto &way : ways) {
        // The default is 3, so setting 1 before each pass makes expectReset() fail if a cancelled
        // use left the parameters alone.
        m_form.parametrosPesquisa.DefaultOperator = 1;
        whenShown(way);
        EXPECT_FALSE(open(threeRows, true).has_value());
        expectReset();
    }
}

// The flag boxes combine into one condition: active only, no condition with both, inactive only,
// and a refusal with neither. The steps below walk through these states in that order.
TEST_F(PesquisaGlobal5ReportTest, ActiveFlagFiltersAndPaintsAndBothBoxesListEverything)
{
    whenShown([this](QDialog &dialog) {
        SearchGridView *grid = gridOf(dialog);
        auto *ativos = child<QCheckBox>(dialog, "chkAtivos");
        auto *inativos = child<QCheckBox>(dialog, "chkInativos");
        EXPECT_TRUE(child<QWidget>(dialog, "pnlAtivo")->isVisible());
        EXPECT_TRUE(grid->isColumnHidden(3));
        EXPECT_EQ(child<QComboBox>(dialog, "ComboBox1")->count(), 2);
        // Code 50 is absent from every list here because its name is null and LIKE '%%' does not
        // match null.
        EXPECT_EQ(columnTexts(grid, 1), QStringList({ "0", "10", "30", "60" }));
        // The flag condition stands after the ORDER BY marker. The marker is only an SQL comment,
        // so the line still continues the WHERE clause; a real ORDER BY line before it would break
        // the statement.
        const QStringList expected { "SELECT T.*  FROM (", withFlag, ") T ", "/* Clausula WHERE */",
            "WHERE Upper(\"RAZAO\") LIKE '%%' ", "/* Clausula ORDER BY */", " AND ATIVO = 1 " };
        EXPECT_EQ(queryOf(dialog).sql(), expected);
        QTest::mouseClick(inativos, Qt::LeftButton);
        EXPECT_EQ(queryOf(dialog).sql().last(), QString());
        // Both boxes are now ticked, so the 4 active and 3 inactive rows appear together.
        EXPECT_EQ(columnTexts(grid, 1).size(), 7);
        QTest::mouseClick(ativos, Qt::LeftButton);
        EXPECT_EQ(queryOf(dialog).sql().last(), QStringLiteral(" AND ATIVO = 0 "));
        EXPECT_EQ(columnTexts(grid, 1), QStringList({ "20", "40", "70" }));
        // This would untick the last box. The form answers with a message and keeps the inactive
        // rows on screen instead of running a search.
        QTest::mouseClick(inativos, Qt::LeftButton);
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages().first().text,
            QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        EXPECT_EQ(m_dialogs->messages().first().icon, Dialogs::Icon::Information);
        EXPECT_EQ(columnTexts(grid, 1), QStringList({ "20", "40", "70" }));
    });
    open(withFlag, true);
    // The next use starts with active rows again.
    whenShown([](QDialog &dialog) {
        EXPECT_TRUE(child<QCheckBox>(dialog, "chkAtivos")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(dialog, "chkInativos")->isChecked());
        EXPECT_EQ(columnTexts(gridOf(dialog), 1).size(), 4);
    });
    open(withFlag, true);
    // The count is still the one message from the first use, so opening again raised none.
    EXPECT_EQ(m_dialogs->messages().size(), 1);
}

// Shows the filter working in single selection, where there is no SEL and the codes are in column
// 0. The active rows are 0, 10, 30 and 60; the statement's own CODIGO > 0 removes the first.
TEST_F(PesquisaGlobal5ReportTest, AnyMentionOfAtivoTurnsTheFilterOn)
{
    whenShown([](QDialog &dialog) {
        EXPECT_TRUE(child<QWidget>(dialog, "pnlAtivo")->isVisible());
        EXPECT_EQ(columnTexts(gridOf(dialog), 0), QStringList({ "10", "30", "60" }));
    });
    open("select CODIGO, RAZAO, ATIVO from UNIDADE where 'INATIVO' <> CIDADE and CODIGO > 0", false);
}

TEST_F(PesquisaGlobal5ReportTest, TickAllUntickAllInvertAndASearchDropsTheTicks)
{
    whenShown([](QDialog &dialog) {
        SearchGridView *grid = gridOf(dialog);
        auto ticked = [grid] {
            QStringList codes;
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                if (grid->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                    codes << grid->model()->index(row, 1).data().toString();
            }
            return codes;
        };
        // Makes row 1 current without ticking it, so the later check can show that ticking all
        // rows leaves the current row where it was.
        clickCell(grid, 1, 1);
        QTest::mouseClick(child<QToolButton>(dialog, "b_SelecionarTodos"), Qt::LeftButton);
        EXPECT_EQ(ticked(), QStringList({ "10", "20", "30" }));
        EXPECT_EQ(grid->currentRow(), 1);
        QTest::mouseClick(child<QToolButton>(dialog, "b_DesmarcarTodos"), Qt::LeftButton);
        EXPECT_TRUE(ticked().isEmpty());
        clickCell(grid, 0, 0);
        // Only row 0 was ticked, so the inversion leaves rows 1 and 2, codes 20 and 30.
        QTest::mouseClick(child<QToolButton>(dialog, "b_InverterSelecao"), Qt::LeftButton);
        EXPECT_EQ(ticked(), QStringList({ "20", "30" }));
        // F3 runs the search again, and the rows come back with SEL at 0.
        QTest::keyClick(grid, Qt::Key_F3);
        EXPECT_TRUE(ticked().isEmpty());
        clickCell(grid, 2, 0);
        // The double-click lands on the name in row 0, not on its box, yet code 10 joins the
        // ticked 30 in the result. It also accepts, since whenShown() would have cancelled a
        // dialog still open and no list would come back.
        QTest::mouseDClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
    });
    EXPECT_EQ(open(threeRows, true), QStringList({ "10", "30" }));
}

// Enter in the search box closes the dialog when one row is left, with no tick needed.
TEST_F(PesquisaGlobal5ReportTest, SearchMatchingOneRowAcceptsIt)
{
    whenShown([](QDialog &dialog) { typeAndEnter(dialog, "ltda"); });
    EXPECT_EQ(open(threeRows, true), QStringList({ "10" }));
}

// One statement the form can't use, with the selection mode it is tried in; name becomes the last
// part of the test's name.
struct FailingOpenCase {
    const char *name;
    QString sql;
    bool multi;
};

class PesquisaGlobal5ReportFailingOpenTest : public PesquisaGlobal5ReportTest,
                                             public ::testing::WithParamInterface<FailingOpenCase> { };

// No script is queued because the call has to return without showing the dialog. Failure is
// reported only through the missing value: no message box and nothing passed to the application's
// handler.
TEST_P(PesquisaGlobal5ReportFailingOpenTest, ReturnsNothingSilentlyAndResets)
{
    // A value other than the default, so that expectReset() can tell a reset from parameters never
    // touched.
    m_form.parametrosPesquisa.nomeCampoAtivo = "X";
    EXPECT_FALSE(open(GetParam().sql, GetParam().multi).has_value());
    expectReset();
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_TRUE(m_errors.isEmpty());
    EXPECT_FALSE(m_form.isVisible());
}

// The column cases have 11 columns besides SEL in multiple selection and 11 in all in single
// selection. The last case is valid SQL but lacks the SEL column that multiple selection needs.
// The names must be unique and hold only letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Statements, PesquisaGlobal5ReportFailingOpenTest,
    ::testing::Values(FailingOpenCase { "Invalid", "select from UNIDADE where", true },
        FailingOpenCase { "MoreColumnsThanTheGrid",
            "select 0 as SEL, 1 as A, 2 as B, 3 as C, 4 as D, 5 as E, 6 as F, 7 as G, 8 as H, 9 as I, "
            "10 as J, 11 as K from UNIDADE",
            true },
        FailingOpenCase { "MoreColumnsThanTheGridSingle",
            "select 1 as A, 2 as B, 3 as C, 4 as D, 5 as E, 6 as F, 7 as G, 8 as H, 9 as I, 10 as J, "
            "11 as K from UNIDADE",
            false },
        FailingOpenCase { "MultiWithoutSel", "select CODIGO, RAZAO from UNIDADE", true }),
    [](const auto &info) { return std::string(info.param.name); });

// Three columns share the width by stretching, while five get widths the user can drag. The narrow
// statement runs first so that the second use would reveal columns left hidden by it.
TEST_F(PesquisaGlobal5ReportTest, ColumnsFitTheirContentsBeyondThreeAndALaterUseShowsAllItsColumns)
{
    whenShown([](QDialog &dialog) {
        EXPECT_EQ(gridOf(dialog)->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    });
    open(threeRows, true);
    whenShown([](QDialog &dialog) {
        SearchGridView *grid = gridOf(dialog);
        EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        for (int column = 1; column <= 4; ++column)
            EXPECT_FALSE(grid->isColumnHidden(column)) << column;
        // CODIGO, RAZAO, CIDADE and ID_FILIAL are offered for searching; SEL is not.
        EXPECT_EQ(child<QComboBox>(dialog, "ComboBox1")->count(), 4);
    });
    open("select 0 as SEL, CODIGO, RAZAO, CIDADE, ID_FILIAL from UNIDADE", true);
}

// Neither SEL nor the flag is offered as a search column, so the list is empty. The search that
// runs while the dialog opens then fails, and its error is already recorded when the script
// starts.
TEST_F(PesquisaGlobal5ReportTest, EmptySearchColumnListFailsTheSearchButTheDialogStaysOpen)
{
    whenShown([this](QDialog &dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, "ComboBox1")->count(), 0);
        EXPECT_EQ(m_errors.size(), 1);
        EXPECT_FALSE(queryOf(dialog).isActive());
        QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton);
    });
    EXPECT_EQ(open("select 0 as SEL, ATIVO from UNIDADE", true), QStringList());
}

// The second use opens the same statement and accepts at once: an empty result shows that the
// ticks of the first use are gone. The checksum in TearDown() covers the stored data.
TEST_F(PesquisaGlobal5ReportTest, TicksNeverReachTheDatabase)
{
    whenShown([](QDialog &dialog) {
        QTest::mouseClick(child<QToolButton>(dialog, "b_SelecionarTodos"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton);
    });
    EXPECT_EQ(open(threeRows, true), QStringList({ "10", "20", "30" }));
    whenShown([](QDialog &dialog) { QTest::mouseClick(child<QToolButton>(dialog, "B_OK"), Qt::LeftButton); });
    EXPECT_EQ(open(threeRows, true), QStringList());
}

// Counts pixels of a row's cells close to colour.
int pixelsNear(const QImage &image, const QRect &rowRect, const QColor &colour)
{
    int count = 0;
    for (int y = rowRect.top(); y <= rowRect.bottom(); ++y) {
        for (int x = rowRect.left(); x <= rowRect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by at most 39, which lets softened edges of text count.
            // Against pure red (255, 0, 0), a pixel (216, 39, 39) counts and (215, 0, 0) does not.
            if (qAbs(pixel.red() - colour.red()) < 40 && qAbs(pixel.green() - colour.green()) < 40
                && qAbs(pixel.blue() - colour.blue()) < 40)
                ++count;
        }
    }
    return count;
}

// Reads the painting itself from an image of the viewport: red marks inactive rows and the dark
// colour marks the current row. Row rectangles are in viewport coordinates, the same as the image.
TEST_F(PesquisaGlobal5ReportTest, InactiveRowsArePaintedRedOnlyWithTheActiveStateFilter)
{
    auto paintedRows = [](QDialog &dialog, QList<int> &red, QList<int> &dark) {
        SearchGridView *grid = gridOf(dialog);
        const QImage image = grid->viewport()->grab().toImage();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QRect rect(
                0, grid->rowViewportPosition(row), grid->viewport()->width(), grid->rowHeight(row));
            // Text covers few pixels, so more than 3 are enough for red; the row background must
            // give more than 50.
            if (pixelsNear(image, rect, Qt::red) > 3)
                red << row;
            if (pixelsNear(image, rect, QColor(10, 36, 106)) > 50)
                dark << row;
        }
    };
    QList<int> red, dark;
    // Capturing by reference is sound because open() runs the script and returns before these
    // locals go away.
    whenShown([&](QDialog &dialog) {
        QTest::mouseClick(child<QCheckBox>(dialog, "chkInativos"), Qt::LeftButton);
        // Moves the highlight to code 10, an active row, so that it covers none of the rows
        // expected in red.
        clickCell(gridOf(dialog), 1, 1);
        EXPECT_EQ(columnTexts(gridOf(dialog), 1), QStringList({ "0", "10", "20", "30", "40", "60", "70" }));
        paintedRows(dialog, red, dark);
    });
    open(withFlag, true);
    // Of the codes 0, 10, 20, 30, 40, 60, 70, the inactive 20, 40 and 70 are at rows 2, 4 and 6.
    EXPECT_EQ(red, QList<int>({ 2, 4, 6 }));
    EXPECT_EQ(dark, QList<int>({ 1 }));

    // paintedRows() appends, so results of the first use would otherwise remain.
    red.clear();
    dark.clear();
    whenShown([&](QDialog &dialog) { paintedRows(dialog, red, dark); });
    // Codes 20 and 40 are inactive, but the statement has no ATIVO column, so nothing may turn
    // red.
    open("select 0 as SEL, CODIGO, RAZAO from UNIDADE where CODIGO in (20, 40)", true);
    EXPECT_TRUE(red.isEmpty());
    EXPECT_EQ(dark, QList<int>({ 0 }));
}

TEST_F(PesquisaGlobal5ReportTest, SelectionModelPassesTheItemModelChecks)
{
    Query query;
    query.setCachedUpdates(true);
    query.setSqlText(threeRows);
    query.open();
    // Every row is fetched before the tester watches: the tester of this Qt version asks for more
    // rows while it still handles a reset, which it then reports as a fault of the model.
    query.fetchAll();
    QueryTableModel source(&query);
    source.setEditableColumns({ 0 });
    SelectionGridModel model;
    // The tester is attached before the source is set, so it also watches that change; in Fatal
    // mode a broken model rule aborts the run. Locals are destroyed in reverse order, so the
    // tester goes before the models and the models before the query.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSourceModel(&source);
    model.setMultipleSelection(true);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    // The tick is written through both models into the query's own row.
    EXPECT_EQ(query.fieldAt(1, 0).asInteger(), 1);
    // In multiple selection column 0 shows a box and no text; switching the mode off below brings
    // the stored 1 back as text.
    EXPECT_FALSE(model.index(1, 0).data().isValid());
    model.setMultipleSelection(false);
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("1"));
    // Opening again reads the constant 0 afresh, which discards the tick. All rows are fetched
    // before refresh() for the same reason as above.
    query.close();
    query.open();
    query.fetchAll();
    source.refresh();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(query.fieldAt(1, 0).asInteger(), 0);
}

} // namespace
