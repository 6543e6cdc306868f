/*
 * Drives the base forms with simulated keys and mouse clicks and checks where the focus, the
 * current cell or the window ends up. Escape must run the exit button, and Enter must act
 * according to the control that has the focus. The second part clicks grid titles over an embedded
 * database and checks both the new row order and the SQL text that CliqueTitulo leaves in the
 * query. The key tests need a window that is active, since the focus checks depend on it.
 */
#include "Application.h"
#include "C_Consult_Form5.h"
#include "EmbeddedFixture.h"
#include "Error.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

// Readable failures for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// A descendant whose exit button does something else than closing.
class KeepOpenForm : public TF_Single_Form5 {
public:
    using TF_Single_Form5::TF_Single_Form5;
    // Counts the exit requests; the override does not close the window, so a form that is still
    // visible proves that Escape went through B_SairClick.
    int exits = 0;
    void B_SairClick() override { ++exits; }
};

// A window with the controls whose Enter handling differs.
template <typename Form> struct FormWithControls {
    // Must stay the first member: the controls below take its address as their parent while they
    // are being built, and it deletes them as its children.
    Form form;
    // The order of creation sets the order of the focus chain, so the tests expect Enter to go
    // from first to second, then to grid, and from otherGrid to memo.
    QLineEdit *first = new QLineEdit(&form);
    QLineEdit *second = new QLineEdit(&form);
    QTableView *grid = new QTableView(&form);
    QTreeView *otherGrid = new QTreeView(&form);
    QPlainTextEdit *memo = new QPlainTextEdit(&form);
    // Three rows and four columns; both grids share it.
    QStandardItemModel model { 3, 4 };

    FormWithControls()
    {
        for (QWidget *w : std::initializer_list<QWidget *> { first, second, grid, otherGrid, memo })
            form.clientLayout()->addWidget(w);
        grid->setModel(&model);
        otherGrid->setModel(&model);
        // Shown and activated only after the controls are in place; a widget in an inactive window
        // does not become QApplication::focusWidget().
        form.show();
        QApplication::setActiveWindow(&form);
        // EXPECT is used because the ASSERT macros contain a return statement, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void focus(QWidget *w)
    {
        w->setFocus();
        // A failed ASSERT leaves just this helper, not the calling test, but it still marks the
        // test as failed.
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
};

class BaseForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto dialogs = std::make_unique<mc::ScriptedDialogs>();
        // The pointer is taken before the move hands the object to Application, so that tests can
        // still read the recorded beeps. It is borrowed and must not be used once TearDown has
        // replaced the dialogs.
        m_dialogs = dialogs.get();
        mc::Application::instance().setDialogs(std::move(dialogs));
    }
    void TearDown() override { mc::Application::instance().setDialogs(nullptr); }
    mc::ScriptedDialogs *m_dialogs = nullptr;
};

TEST_F(BaseForms, EscapeClosesTheWindowLikeTheExitButton)
{
    FormWithControls<TF_Single_Form5> w;
    w.focus(w.first);
    QTest::keyClick(w.first, Qt::Key_Escape);
    EXPECT_FALSE(w.form.isVisible());
}

TEST_F(BaseForms, EscapeRunsTheExitButtonOfTheDescendant)
{
    FormWithControls<KeepOpenForm> w;
    w.focus(w.second);
    // The key goes to a child control, so the form has to catch it there and not only when it has
    // the focus itself.
    QTest::keyClick(w.second, Qt::Key_Escape);
    EXPECT_EQ(w.form.exits, 1);
    EXPECT_TRUE(w.form.isVisible());
}

TEST_F(BaseForms, EscapeRunsWhatADescendantConnectedToTheExitButton)
{
    FormWithControls<TF_Consult_Form5> w;
    int extra = 0;
    // Connecting to clicked shows that Escape performs a real button click: the extra slot runs
    // and the window closes as well. The focus is in the memo, so a multi-line text does not hold
    // Escape back.
    QObject::connect(w.form.B_Sair, &QToolButton::clicked, [&] { ++extra; });
    w.focus(w.memo);
    QTest::keyClick(w.memo, Qt::Key_Escape);
    EXPECT_EQ(extra, 1);
    EXPECT_FALSE(w.form.isVisible());
}

TEST_F(BaseForms, EnterInAnEditBoxMovesToTheNextControlWithoutACharacter)
{
    FormWithControls<TF_Single_Form5> w;
    // QLineEdit emits this signal when it handles Enter itself, so a count of 0 means the form
    // took the key before the edit box saw it.
    QSignalSpy returnPressed(w.first, &QLineEdit::returnPressed);
    w.first->setText(QStringLiteral("abc"));
    w.focus(w.first);
    QTest::keyClick(w.first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.second);
    EXPECT_EQ(w.first->text(), QStringLiteral("abc"));
    EXPECT_EQ(returnPressed.count(), 0) << "the key must be swallowed";
    EXPECT_EQ(m_dialogs->beeps(), 0);
    // The keypad key has its own key code and modifier, and must move the focus just as Return
    // does.
    QTest::keyClick(w.second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.grid);
}

// The print base form and this one share the Enter rule: Enter alone, with Shift or from the
// keypad moves on; with Ctrl, Alt or Meta it is another key.
TEST_F(BaseForms, OnlyEnterWithoutCtrlAltOrMetaMovesTheFocus)
{
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool moves;
    } cases[] = {
        { "Return", Qt::Key_Return, Qt::NoModifier, true },
        { "ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, true },
        { "KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true },
        { "CtrlReturn", Qt::Key_Return, Qt::ControlModifier, false },
        { "AltReturn", Qt::Key_Return, Qt::AltModifier, false },
        { "MetaReturn", Qt::Key_Return, Qt::MetaModifier, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that a focus moved by one case cannot affect the next.
        FormWithControls<TF_Single_Form5> w;
        w.focus(w.first);
        QTest::keyClick(w.first, c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.moves ? w.second : w.first);
    }
}

TEST_F(BaseForms, EnterInTheLastFieldGoesBackToTheFirstFieldNotToAToolBarButton)
{
    TF_Single_Form5 form;
    auto *first = new QLineEdit(&form);
    auto *last = new QLineEdit(&form);
    form.clientLayout()->addWidget(first);
    form.clientLayout()->addWidget(last);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // There is no input field after this one, so the focus has to wrap. Landing on first shows
    // that buttons are passed over, and the visible window shows that Enter did not run the exit.
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(BaseForms, EnterInADataGridSelectsTheNextColumnAndWrapsFromTheLast)
{
    FormWithControls<TF_Single_Form5> w;
    w.focus(w.grid);
    struct Step {
        int from;
        int to;
    };
    // The model has four columns: 0 goes to 1, 2 goes to 3, and the last column, 3, wraps to 0.
    // The row stays 1 even on the wrap, and the grid keeps the focus.
    for (const Step step : { Step { 0, 1 }, Step { 2, 3 }, Step { 3, 0 } }) {
        SCOPED_TRACE(step.from);
        w.grid->setCurrentIndex(w.model.index(1, step.from));
        QTest::keyClick(w.grid, Qt::Key_Return);
        EXPECT_EQ(w.grid->currentIndex().column(), step.to);
        EXPECT_EQ(w.grid->currentIndex().row(), 1);
        EXPECT_EQ(QApplication::focusWidget(), w.grid);
    }
}

TEST_F(BaseForms, EnterInADataGridSkipsHiddenColumns)
{
    FormWithControls<TF_Single_Form5> w;
    w.grid->setColumnHidden(1, true);
    w.focus(w.grid);
    // Column 1 is hidden, so the step from 0 must land on 2 and not on a cell that nobody can see.
    w.grid->setCurrentIndex(w.model.index(0, 0));
    QTest::keyClick(w.grid, Qt::Key_Return);
    EXPECT_EQ(w.grid->currentIndex().column(), 2);
}

TEST_F(BaseForms, EnterInAGridOfAnotherKindMovesTheFocus)
{
    FormWithControls<TF_Single_Form5> w;
    // A QTreeView does not get the column stepping of the QTableView; Enter treats it like an
    // ordinary control although it shows the same model.
    w.focus(w.otherGrid);
    QTest::keyClick(w.otherGrid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.memo);
}

TEST_F(BaseForms, EnterInAMultiLineTextIsANewLine)
{
    FormWithControls<TF_Single_Form5> w;
    w.focus(w.memo);
    QTest::keyClicks(w.memo, QStringLiteral("a"));
    QTest::keyClick(w.memo, Qt::Key_Return);
    QTest::keyClicks(w.memo, QStringLiteral("b"));
    // The line break between the letters shows that the key reached the memo, which is the
    // exception to the rule that Enter moves on.
    EXPECT_EQ(w.memo->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), w.memo);
}

TEST_F(BaseForms, OtherKeysReachTheControl)
{
    FormWithControls<TF_Single_Form5> w;
    w.focus(w.first);
    QTest::keyClicks(w.first, QStringLiteral("xy"));
    EXPECT_EQ(w.first->text(), QStringLiteral("xy"));
    EXPECT_EQ(QApplication::focusWidget(), w.first);
}

TEST_F(BaseForms, LocalizarTakesTheFocusFromEveryControl)
{
    FormWithControls<TF_Consult_Form5> w;
    w.focus(w.second);
    w.form.B_Localiza->click();
    EXPECT_FALSE(w.second->hasFocus());
    // Looking at the form's own focus widget rules out that the focus merely moved to another
    // child, such as the clicked button.
    EXPECT_EQ(w.form.focusWidget(), nullptr);
}

TEST_F(BaseForms, ConsultationButtons)
{
    TF_Consult_Form5 form;
    struct Button {
        QToolButton *button;
        const char *caption;
        const char *hint;
    };
    // The captions hold an ampersand for the shortcut letter, and the accented one is compared as
    // UTF-8.
    for (const Button &b : { Button { form.B_Sair, "&Sair", "Fechar a janela" },
             Button { form.B_Localiza, "&Localizar", "Localiza um registro" },
             Button { form.b_detalhe, "&Detalhes", "Exibir detalhes do item selecionado" },
             Button { form.b_imprime, "&Imprime", "Imprimir os dados da consulta" },
             Button { form.b_grafico, "&Gráfico", "Exibir o gráfico da consulta" } }) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
    }
    // A child of a hidden window is never visible, so without this call the check that b_grafico
    // is hidden would prove nothing.
    form.show();
    EXPECT_TRUE(form.B_Localiza->isVisible());
    EXPECT_FALSE(form.b_grafico->isVisible());
}

class TitleClick : public mc::test::EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        exec(QStringLiteral("create temp table itens (codigo integer, nome text)"));
        // The names are out of order with respect to the codes, so sorting by either column gives
        // a different row order.
        exec(QStringLiteral("insert into itens values (1, 'c'), (2, 'a'), (3, 'b')"));
    }
};

// Returns one column as texts in row order, after loading the remaining rows.
QStringList column(mc::QueryTableModel &model, int c)
{
    // The model loads rows in portions, and rowCount() covers only those loaded so far.
    while (model.canFetchMore({}))
        model.fetchMore({});
    QStringList values;
    for (int r = 0; r < model.rowCount(); ++r)
        values << model.data(model.index(r, c)).toString();
    return values;
}

TEST_F(TitleClick, ReSortsTheGridsQueryByTheClickedColumn)
{
    TF_Consult_Form5 form;
    mc::Query query;
    // The quoted alias has a space and an accent, so the sort must quote the column title for the
    // SQL to stay valid.
    query.setSql({ QStringLiteral("select codigo, nome \"Razão Social\" from itens") });
    query.open();
    mc::QueryTableModel model(&query);
    auto *grid = new QTableView(&form);
    form.clientLayout()->addWidget(grid);
    grid->setModel(&model);
    // The header signal carries only the section, so the lambda adds the grid. With form as
    // context, the connection ends with the form.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, &form,
        [&](int section) { form.CliqueTitulo(grid, section); });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QHeaderView *header = grid->horizontalHeader();
    QSignalSpy clicked(header, &QHeaderView::sectionClicked);
    // Mouse events of a header go to its viewport. Five pixels past the left edge of section 1 is
    // inside the title.
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    // Stops here if the click missed the header, since the sort checks below would then fail for a
    // misleading reason.
    ASSERT_EQ(clicked.count(), 1) << header->sectionViewportPosition(1) << " " << header->height() << " "
                                  << header->sectionsClickable();
    EXPECT_EQ(column(model, 1), QStringList({ "a", "b", "c" }));
    // The original statement stays the first line; two marker comments and the order clause
    // follow, which makes four lines.
    EXPECT_EQ(query.sql().join('|'),
        QStringList({ QStringLiteral("select codigo, nome \"Razão Social\" from itens"),
                        QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                        QStringLiteral("ORDER BY \"Razão Social\"") })
            .join('|'));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass must be gone";

    // A second sort must replace the order clause rather than append one: there are still four
    // lines, and the last now names "codigo".
    form.CliqueTitulo(grid, 0);
    EXPECT_EQ(column(model, 0), QStringList({ "1", "2", "3" }));
    EXPECT_EQ(query.sql().size(), 4);
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY \"codigo\""));
}

TEST_F(TitleClick, AFailingSortRestoresTheCursorAndRaises)
{
    TF_Consult_Form5 form;
    mc::Query query;
    query.setSql({ QStringLiteral("select codigo from itens") });
    query.open();
    mc::QueryTableModel model(&query);
    QTableView grid;
    grid.setModel(&model);
    // Reads the result to its end, so that no half-read select is still using the table when it is
    // dropped.
    query.fetchAll();
    exec(QStringLiteral("drop table itens"));
    // Sorting runs the statement again, which fails without the table. The error must reach the
    // caller, and the wait cursor must be restored on this path too.
    EXPECT_THROW(form.CliqueTitulo(&grid, 0), mc::Error);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
