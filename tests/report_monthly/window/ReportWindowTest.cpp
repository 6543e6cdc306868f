/*
 * Exercises the report window on the standard ledger: which company and branches it preselects,
 * how the option fields behave, where focus and windows go, and what is refused with which
 * message. The fixture inserts the ledger, replaces the dialogs with scripted ones and creates the
 * shared search window; each test then calls show(), which sets the host's current company before
 * creating the form. Modal windows are handled by a zero-delay timer queued just before the action
 * that opens them. Tests that open the preview also fix the server clock and clear it again at
 * their end.
 */
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "NumEdit.h"
#include "ReportDocument.h"
#include "ReportViewer.h"
#include "ScriptedDialogs.h"
#include "StandardLedger.h"
#include "U_Preview.h"
#include "U_RelMovimentoContabilMensal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace mc::test {

namespace {

// The tests rely on these facts of the ledger: company 1 has branches 0, 1 and 2, company 2 has
// branch 3 alone, company 4 has branch 0, code 3 is a branch belonging to company 1, and there is
// no company 77.
class ReportWindowTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        for (const QString &statement : standardLedger().insertStatements())
            exec(statement);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // Taken before the move, after which the application owns the object.
        m_dialogs = dialogs.get();
        Application::instance().setDialogs(std::move(dialogs));
        // The branch search opened with F3 is a window of this class, reached through this global,
        // so it has to exist before a test presses the key.
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(Application::instance().ownerWindow());
    }
    // The global is set back to null so that no later test finds a pointer to a deleted window.
    // Deleting the search window also takes it off its owner's list of children, so the owner does
    // not delete it again.
    void TearDown() override
    {
        delete m_form;
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        EmbeddedFixture::TearDown();
    }
    // Creates and shows the window with the host's current company set to company.
    TF_RelMovimentoContabilMensal *show(int company)
    {
        // Has to run before the form is shown, because showing is when the window preselects the
        // company.
        exec(QStringLiteral("select SET_EMPRESA(%1)").arg(company));
        Application::instance().createForm(m_form);
        m_form->show();
        QApplication::processEvents();
        return m_form;
    }
    void choose(int company)
    {
        // The item data are doubles, so the code is converted before the lookup.
        const int index = m_form->DBLookupComboBox1->findData(double(company));
        ASSERT_GE(index, 0);
        m_form->DBLookupComboBox1->setCurrentIndex(index);
        // In Qt, setCurrentIndex does not emit activated(), which is reserved for a choice made by
        // the user. It is emitted by hand so that the window reacts as it would to a real choice.
        emit m_form->DBLookupComboBox1->activated(index);
    }
    // Answers the next modal window with a close, remembering which window it was.
    void closeNextModal(QString *className)
    {
        // The timer fires inside the modal window's own event loop, while the call that opened it
        // is still waiting. Call this right before that action: if events were processed in
        // between, it would fire with no modal window and be spent. The string must outlive the
        // timer, and stays untouched when nothing opened.
        QTimer::singleShot(0, [className] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                *className = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
    }

    ScriptedDialogs *m_dialogs = nullptr;
    TF_RelMovimentoContabilMensal *m_form = nullptr;
};

TEST_F(ReportWindowTest, ShowingPreselectsTheCurrentCompanyAndItsBranches)
{
    show(1);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Movimento Contábil - Mensal"));
    EXPECT_FALSE(m_form->windowIcon().availableSizes().isEmpty()) << "the program's icon";
    EXPECT_EQ(m_form->DBLookupComboBox1->currentData().toDouble(), 1.0);
    EXPECT_EQ(m_form->DBLookupComboBox1->currentText(), QStringLiteral("( 01) Comercial Matriz Ltda"));
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("0\n1\n2"));
    EXPECT_TRUE(m_form->MemoFilial->isEnabled());
    EXPECT_EQ(m_form->empresa, 0.0) << "reset after the preselection";
    // No server clock is set in this test, so the expected period is the current month.
    EXPECT_EQ(m_form->NumEdit4->value(), QDate::currentDate().month());
    EXPECT_EQ(m_form->NumEdit3->value(), QDate::currentDate().year());
    EXPECT_TRUE(m_form->chbTodosNiveis->isChecked());
    EXPECT_TRUE(m_form->CheckBox6->isChecked());
    EXPECT_FALSE(m_form->Edit3->isVisible());
    EXPECT_FALSE(m_form->NumEdit1->isVisible());
    // A picture is saved when the variable names a folder; otherwise nothing is written.
    if (const QByteArray folder = qgetenv("MC_SCREENSHOT_DIR"); !folder.isEmpty())
        m_form->grab().save(
            QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("report-window.png")));
}

TEST_F(ReportWindowTest, ABranchCompanyPreselectsItsOwnerAndUnknownCompaniesNothing)
{
    show(3);
    EXPECT_EQ(m_form->DBLookupComboBox1->currentData().toDouble(), 1.0);
    // show() creates a new window, so the old one is deleted first. The pointer is cleared so that
    // TearDown cannot delete it twice if the creation fails.
    delete m_form;
    m_form = nullptr;
    show(77);
    EXPECT_EQ(m_form->DBLookupComboBox1->currentIndex(), -1);
    EXPECT_TRUE(m_form->MemoFilial->toPlainText().isEmpty());
    // With no branch listed the click ends in a message instead of a preview, so no callback is
    // queued to close a window.
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().front().text, QStringLiteral("É necessário informar a filial!"));
}

TEST_F(ReportWindowTest, CloseUpReloadsOnlyForAnotherCompany)
{
    show(1);
    choose(1); // the first close-up after showing reloads once more
    // Differs from what a reload would put there, 0, 1 and 2, so a reload for the same company
    // would show.
    m_form->MemoFilial->setPlainText(QStringLiteral("2"));
    choose(1);
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("2")) << "a hand-edited list survives";
    choose(2);
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("3"))
        << "an affiliated company lists its own branches only";
    EXPECT_FALSE(m_form->MemoFilial->isEnabled());
    EXPECT_FALSE(m_form->b_filial->isEnabled());
    choose(1);
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("0\n1\n2"));
    EXPECT_TRUE(m_form->b_filial->isEnabled());
}

TEST_F(ReportWindowTest, TheChosenCompanyGoesIntoTheOptionsWithItsHeaderValues)
{
    show(1);
    // The window starts on company 1, so taking 2 first and then 1 makes each case a real change,
    // and header values left over from the company before would be noticed.
    const struct {
        int code;
        QString caption;
        QString cnpj;
        QString stateRegistration;
    } cases[] = {
        { 2, QStringLiteral("( 02) Coligada Serviços SA"), QStringLiteral("22.333.444/0001-90"),
            QStringLiteral("ISENTO") },
        { 1, QStringLiteral("( 01) Comercial Matriz Ltda"), QStringLiteral("11.222.333/0001-81"),
            QStringLiteral("123.456.789") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        choose(c.code);
        const MonthlyReportOptions options = m_form->options();
        EXPECT_EQ(options.company.code, c.code);
        EXPECT_EQ(options.company.caption, c.caption);
        EXPECT_EQ(options.company.cnpj, c.cnpj);
        EXPECT_EQ(options.company.stateRegistration, c.stateRegistration);
    }
}

// Hiding a field keeps its text, so the check box and not the text decides whether it applies: at
// the end Edit3 still holds "1.1", yet filterClassification is false. NumEdit1 gives level 1
// without anything being typed.
TEST_F(ReportWindowTest, OptionTogglesShowAndHideWithoutClearing)
{
    show(1);
    QTest::mouseClick(m_form->CheckBox8, Qt::LeftButton);
    EXPECT_TRUE(m_form->Edit3->isVisible());
    m_form->Edit3->setText(QStringLiteral("1.1"));
    QTest::mouseClick(m_form->CheckBox8, Qt::LeftButton);
    EXPECT_FALSE(m_form->Edit3->isVisible());
    EXPECT_EQ(m_form->Edit3->text(), QStringLiteral("1.1"));
    QTest::mouseClick(m_form->CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(m_form->NumEdit1->isVisible());
    const MonthlyReportOptions options = m_form->options();
    EXPECT_FALSE(options.filterClassification);
    EXPECT_TRUE(options.limitLevel);
    EXPECT_EQ(options.level, 1);
}

TEST_F(ReportWindowTest, FieldsShownByTheirOptionsMoveNothingBelowThem)
{
    show(1);
    // Recorded while both fields are still hidden, to be compared with the positions once they
    // show.
    const QRect options[] = { m_form->CheckBox1->geometry(), m_form->CheckBox6->geometry(),
        m_form->chbContaInativa->geometry() };
    QTest::mouseClick(m_form->CheckBox8, Qt::LeftButton);
    QTest::mouseClick(m_form->CheckBox1, Qt::LeftButton);
    // A layout change is applied when events are processed; without this the old positions could
    // be read back and the comparison would prove nothing.
    QApplication::processEvents();
    ASSERT_TRUE(m_form->Edit3->isVisible() && m_form->NumEdit1->isVisible());
    EXPECT_EQ(m_form->CheckBox1->geometry(), options[0]);
    EXPECT_EQ(m_form->CheckBox6->geometry(), options[1]);
    EXPECT_EQ(m_form->chbContaInativa->geometry(), options[2]);
}

TEST_F(ReportWindowTest, TabGoesFromTheBranchListToItsSearchButtonThenToTheMonth)
{
    show(1);
    // Keyboard focus is reported only for an active window, so the test waits for activation
    // before it looks at focusWidget().
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    m_form->MemoFilial->setFocus();
    // A plain text edit normally takes Tab as a character. Here the key must leave the list, or a
    // tab would end up among the branch numbers.
    QTest::keyClick(m_form->MemoFilial, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_form->b_filial);
    QTest::keyClick(m_form->b_filial, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_form->NumEdit4);
    QTest::keyClick(m_form->NumEdit4, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), m_form->b_filial);
}

// The window opens in the middle of the screen, and the branch search in the middle of the window,
// wherever the user has moved it; never on the library's hidden owner window at the top-left.
TEST_F(ReportWindowTest, OpensCentredOnTheScreenAndTheBranchSearchOnTheWindow)
{
    show(1);
    const QRect screen = m_form->screen()->availableGeometry();
    // Two pixels in all are allowed for the rounding when odd sizes are halved.
    EXPECT_LE((m_form->frameGeometry().center() - screen.center()).manhattanLength(), 2);
    // Moved away from the centre, so that a search window centred on the screen could not pass for
    // one centred on this window.
    m_form->move(screen.topLeft() + QPoint(120, 50));
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    QPoint searchCentre;
    // Written out instead of using closeNextModal because the position has to be read while the
    // search is still open.
    QTimer::singleShot(0, [&searchCentre] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            searchCentre = modal->frameGeometry().center();
            modal->close();
        }
    });
    m_form->MemoFilial->setFocus();
    QTest::keyClick(m_form->MemoFilial, Qt::Key_F3);
    EXPECT_LE((searchCentre - m_form->frameGeometry().center()).manhattanLength(), 2)
        << searchCentre.x() << "," << searchCentre.y();
}

TEST_F(ReportWindowTest, F3OpensTheBranchSearchAndACancelAddsNothing)
{
    show(1);
    QString opened;
    closeNextModal(&opened);
    m_form->MemoFilial->setFocus();
    QTest::keyClick(m_form->MemoFilial, Qt::Key_F3);
    // The class name also proves that a window opened at all; without it, the unchanged list below
    // would say nothing.
    EXPECT_EQ(opened, QStringLiteral("TF_PesquisaGlobal5"));
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("0\n1\n2"));
}

TEST_F(ReportWindowTest, VisualizaShowsThePreviewAndABadBranchStopsWithItsMessage)
{
    EmbeddedDatabase::setServerClock([] { return QDateTime(QDate(2024, 6, 10), QTime(10, 0)); });
    show(1);
    m_form->NumEdit4->setValue(6);
    m_form->NumEdit3->setValue(2024);
    QString opened;
    closeNextModal(&opened);
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("TF_Preview"));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(m_form->report().layouts().ppRelatorio().device(), DeviceType::Screen);

    // Branch 0 exists and 9 does not, so one unknown line is enough to stop the whole report
    // before any preview opens.
    m_form->MemoFilial->setPlainText(QStringLiteral("0\n 9"));
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().front().text,
        QStringLiteral("Filial ( 9) não cadastrada para empresa informada!"));
    EXPECT_EQ(m_dialogs->messages().front().icon, Dialogs::Icon::Error);
    // Asks the window for its focus widget, not the application, so the answer does not depend on
    // the window being active.
    EXPECT_EQ(m_form->focusWidget(), m_form->MemoFilial);
    // The fixture's TearDown does not reset the clock, so the test that set it does.
    EmbeddedDatabase::setServerClock({});
}

// Typing in the company box offers the companies whose code or name holds the text, whatever its
// case; choosing one of them is choosing the company (its branches load).
TEST_F(ReportWindowTest, TypingInTheCompanyBoxFiltersByCodeOrName)
{
    struct Case {
        const char *name;
        const char *typed;
        QStringList offered;
        const char *branches; // after choosing the first offered
    };
    // Starting from company 1, the cases lead to 2, 4 and back to 1, so each choice is another
    // company and has to load its branches. "ltda" fits three names, and the first of them is the
    // one taken.
    const Case cases[] = {
        { "by name, any case", "SERV", { QStringLiteral("( 02) Coligada Serviços SA") }, "3" },
        { "by code", "04", { QStringLiteral("( 04) Sem Lançamentos Ltda") }, "0" },
        { "by a part of several names", "ltda",
            { QStringLiteral("( 01) Comercial Matriz Ltda"), QStringLiteral("( 04) Sem Lançamentos Ltda"),
                QStringLiteral("( 05) Sem Plano Ltda") },
            "0\n1\n2" },
    };
    show(1);
    QComboBox &box = *m_form->DBLookupComboBox1;
    const int listed = box.count();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
        box.setFocus();
        // Selects the current name so that the typing replaces it instead of adding to it.
        box.lineEdit()->selectAll();
        QTest::keyClicks(&box, QString::fromUtf8(c.typed));
        QCompleter &completer = *box.completer();
        QAbstractItemView &popup = *completer.popup();
        ASSERT_TRUE(popup.isVisible());
        QStringList offered;
        // completionModel() holds the matches alone, in the order offered, while the box keeps its
        // full list.
        for (int row = 0; row < completer.completionModel()->rowCount(); ++row)
            offered << completer.completionModel()->index(row, 0).data().toString();
        EXPECT_EQ(offered, c.offered);
        // The popup has the keyboard now: Down highlights the first match and Return accepts it.
        QTest::keyClick(&popup, Qt::Key_Down);
        QTest::keyClick(&popup, Qt::Key_Return);
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(box.currentText(), c.offered.front());
        EXPECT_EQ(m_form->MemoFilial->toPlainText(), QString::fromUtf8(c.branches)) << "the branches reload";
        EXPECT_EQ(box.count(), listed) << "the list stays as it is";
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// The box never holds a company that is not in the list: a text that names none is put back as
// the chosen company's name when the box is left, and the branches stay; a name typed in full
// chooses that company.
TEST_F(ReportWindowTest, LeavingTheCompanyBoxWithATextOfNoCompanyPutsTheChosenOneBack)
{
    show(1);
    QComboBox &box = *m_form->DBLookupComboBox1;
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    choose(1); // the first close-up after showing loads once more
    m_form->MemoFilial->setPlainText(QStringLiteral("0\n2"));
    box.setFocus();
    box.lineEdit()->selectAll();
    QTest::keyClicks(&box, QStringLiteral("Empresa inexistente"));
    // Moving the focus is what makes the box check its text; the reason given is that of a user
    // leaving with Tab.
    m_form->MemoFilial->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box.currentText(), QStringLiteral("( 01) Comercial Matriz Ltda"));
    EXPECT_EQ(box.currentData().toDouble(), 1.0);
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("0\n2"))
        << "the same company: a hand-edited list stays";
    EXPECT_EQ(box.findText(QStringLiteral("Empresa inexistente")), -1)
        << "what is typed never becomes an item";

    box.setFocus();
    box.lineEdit()->selectAll();
    // Sets the text without key events, so no completion is offered. The case differs from the
    // item's, yet leaving the box must still find company 2 and show the item's own spelling.
    box.setEditText(QStringLiteral("( 02) coligada serviços sa")); // pasted
    m_form->MemoFilial->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box.currentText(), QStringLiteral("( 02) Coligada Serviços SA"));
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("3"));
}

// The branch search ignores a branch the list already has: appended again, it was counted twice
// and the header could read "<Todas>" with a branch missing.
TEST_F(ReportWindowTest, TheBranchSearchIgnoresABranchAlreadyListed)
{
    EmbeddedDatabase::setServerClock([] { return QDateTime(QDate(2024, 6, 10), QTime(10, 0)); });
    show(1);
    m_form->NumEdit4->setValue(6);
    m_form->NumEdit3->setValue(2024);
    choose(1); // the first close-up after showing loads once more
    // Leaves out branch 2, so that the list is short of the company's full set of three.
    m_form->MemoFilial->setPlainText(QStringLiteral("0\n1"));
    // "Comercial Matriz Ltda" holds branch 1 only: the search accepts it at once.
    QTimer::singleShot(0, [] {
        if (QWidget *search = QApplication::activeModalWidget()) {
            auto *box = search->findChild<QLineEdit *>(QStringLiteral("Word_Search"));
            ASSERT_NE(box, nullptr);
            QTest::keyClicks(box, QStringLiteral("comercial"));
            // Return accepts the single match and closes the search, so nothing here has to close
            // it.
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    m_form->MemoFilial->setFocus();
    QTest::keyClick(m_form->MemoFilial, Qt::Key_F3);
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("0\n1"));
    // Blocks are counted from 0, so 1 is the second line, the one holding branch 1.
    EXPECT_EQ(m_form->MemoFilial->textCursor().blockNumber(), 1) << "the cursor on the branch's line";

    QStringList texts;
    // Queued only now, after the search has closed, so that it meets the preview and not the
    // search.
    QTimer::singleShot(0, [&texts] {
        auto *preview = qobject_cast<TF_Preview *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        const ReportPage &page = preview->ppViewer1->document()->page(0);
        for (const ReportPrimitive &item : page.items())
            texts << page.text(item).toString();
        // Without the close, the click that opened the preview would not return.
        preview->close();
    });
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    ASSERT_FALSE(texts.isEmpty()) << "the preview opened";
    // Two of the three branches are listed, so the header names them. A second "1" would bring the
    // count to three, the same as the full set.
    EXPECT_TRUE(texts.contains(QStringLiteral("0 / 1"))) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("<Todas>")));
    EmbeddedDatabase::setServerClock({});
}

// A month out of range is refused as before (a beep, the focus kept) and the window says why
// beside the field and in its tooltip, until the month is valid again.
TEST_F(ReportWindowTest, AnInvalidMonthSaysWhyBesideTheField)
{
    show(1);
    TNumEdit &month = *m_form->NumEdit4;
    auto *hint = m_form->findChild<QLabel *>(QStringLiteral("L_AvisoPeriodo"));
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isVisible());
    int beeps = 0;
    // Replaces the sound with a counter, so that the test can tell one beep from none or several.
    month.setBeep([&beeps] { ++beeps; });
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    const QString why = QStringLiteral("Mês inválido: informe um mês de 1 a 12.");
    // One value just above the range and one just below it.
    for (const char *typed : { "13", "0" }) {
        SCOPED_TRACE(typed);
        month.setFocus();
        month.selectAll();
        QTest::keyClicks(&month, QString::fromLatin1(typed));
        // Trying to leave the field is what triggers the check, and the refusal keeps the focus
        // where it was.
        QTest::keyClick(&month, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &month) << "the focus stays";
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), why);
        EXPECT_EQ(month.toolTip(), why);

        // The focus has not moved, so the correction is typed straight into the field, and the
        // hint must go before Tab is pressed again.
        month.selectAll();
        QTest::keyClicks(&month, QStringLiteral("5"));
        EXPECT_FALSE(hint->isVisible()) << "a valid month clears it at once";
        EXPECT_TRUE(month.toolTip().isEmpty());
        QTest::keyClick(&month, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), m_form->NumEdit3);
        // The count starts again for the next value, since each refusal must beep exactly once.
        beeps = 0;
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << "no message box";
}

} // namespace

} // namespace mc::test
