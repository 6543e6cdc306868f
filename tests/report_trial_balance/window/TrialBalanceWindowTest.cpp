// The trial balance window driven by keys and clicks, on the standard ledger.
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "NumEdit.h"
#include "ScriptedDialogs.h"
#include "StandardLedger.h"
#include "U_Preview.h"
#include "U_RelBalanceteVerificacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace mc::test {

namespace {

// Unlike a fixture that opens the window in SetUp, this one leaves it to show(), because the
// company current at that moment decides what the window preselects. Each test calls show() before
// it touches m_form.
class TrialBalanceWindowTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        for (const QString &statement : standardLedger().insertStatements())
            exec(statement);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // Kept before the move hands the dialogs to Application, which owns them from then on.
        m_dialogs = dialogs.get();
        Application::instance().setDialogs(std::move(dialogs));
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(Application::instance().ownerWindow());
    }
    void TearDown() override
    {
        // Deleting null does nothing, so this also holds for a test that stopped before showing
        // the window. The form goes before the search window and the database.
        delete m_form;
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        EmbeddedFixture::TearDown();
    }
    // Creates and shows the window with the host's current company set to company.
    TF_RelBalanceteVerificacao *show(int company)
    {
        // The company is set before the window exists, since showing it is what reads the current
        // company. createForm puts the new window into m_form.
        exec(QStringLiteral("select SET_EMPRESA(%1)").arg(company));
        Application::instance().createForm(m_form);
        m_form->show();
        QApplication::processEvents();
        return m_form;
    }
    void choose(int company)
    {
        // The code is looked up as a 64-bit number. A company that is not in the box gives -1, and
        // the ASSERT then leaves this helper before anything is chosen.
        const int index = m_form->cbEmpresa->findData(qint64(company));
        ASSERT_GE(index, 0);
        m_form->cbEmpresa->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted here to make the window react as it would to a click.
        emit m_form->cbEmpresa->activated(index);
    }
    void setPeriod(int fromMonth, int fromYear, int toMonth, int toYear)
    {
        m_form->edMesInicial->setValue(fromMonth);
        m_form->edAnoInicial->setValue(fromYear);
        m_form->edMesFinal->setValue(toMonth);
        m_form->edAnoFinal->setValue(toYear);
    }
    // Answers the next modal window with a close, remembering which window it was.
    void closeNextModal(QString *className)
    {
        // Must be called before the action that opens the window, as that action blocks until the
        // window closes. The timer goes off once, when events are next processed. With no modal
        // window open at that time className stays as it was, which is how the tests see that
        // nothing opened. The string has to outlive the timer, and a second window needs a second
        // call.
        QTimer::singleShot(0, [className] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                *className = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
    }

    ScriptedDialogs *m_dialogs = nullptr;
    TF_RelBalanceteVerificacao *m_form = nullptr;
};

TEST_F(TrialBalanceWindowTest, ShowingSetsTheDefaultsAndPreselectsTheCurrentCompany)
{
    show(1);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Balancete de Verificação"));
    EXPECT_EQ(m_form->cbEmpresa->currentText(), QStringLiteral("( 01) Comercial Matriz Ltda"));
    // The branch list is plain text with one number to a line, and this is the full list of
    // company 1. Later tests compare with the same text to see whether the list was reloaded or
    // changed.
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("0\n1\n2"));
    EXPECT_TRUE(m_form->MemoFilial->isEnabled());
    EXPECT_EQ(m_form->empresa, 0) << "reset after the preselection";
    const QDate today = QDate::currentDate();
    for (const TNumEdit *month : { m_form->edMesInicial, m_form->edMesFinal })
        EXPECT_EQ(month->value(), today.month()) << month->objectName().toStdString();
    for (const TNumEdit *year : { m_form->edAnoInicial, m_form->edAnoFinal })
        EXPECT_EQ(year->value(), today.year()) << year->objectName().toStdString();
    EXPECT_TRUE(m_form->chbTodosNiveis->isChecked());
    EXPECT_TRUE(m_form->chbOcultarSemMovimento->isChecked());
    EXPECT_FALSE(m_form->ckbDesconsiderarEncerramentoExercicio->isChecked());
    EXPECT_FALSE(m_form->chbContaInativa->isChecked());
    EXPECT_FALSE(m_form->chbNivel->isChecked());
    EXPECT_FALSE(m_form->chbClassificacao->isChecked());
    // isVisible() is false for any child of a hidden window, so this says something about the two
    // boxes only because show() has already put the window on screen.
    EXPECT_FALSE(m_form->edNivel->isVisible());
    EXPECT_FALSE(m_form->edClassificacao->isVisible());

    const TrialBalanceOptions options = m_form->options();
    EXPECT_EQ(options.company.code, 1);
    // First and last month are the same by default, so the period is exactly the current month: in
    // February 2025 it runs from the 1st to the 28th.
    EXPECT_EQ(options.firstDay(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(options.lastDay(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_TRUE(options.allLevels);
    EXPECT_TRUE(options.hideWithoutMovement);
    EXPECT_FALSE(options.ignoreClosingEntries);
    EXPECT_FALSE(options.inactiveAccounts);
}

TEST_F(TrialBalanceWindowTest, ABranchCompanyPreselectsItsOwnerAndUnknownCompaniesNothing)
{
    // Company 3 is current, yet the box lands on company 1, its owner.
    show(3);
    EXPECT_EQ(m_form->cbEmpresa->currentData().toLongLong(), 1);
    delete m_form;
    // Nulled so that TearDown does not delete the old window again if creating the next one fails.
    m_form = nullptr;
    show(77);
    // No item is selected and the branch list stays empty, so the click on B_Visualiza below ends
    // in the message that asks for a branch, not in a preview.
    EXPECT_EQ(m_form->cbEmpresa->currentIndex(), -1);
    EXPECT_TRUE(m_form->MemoFilial->toPlainText().isEmpty());
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().front().text, QStringLiteral("É necessário informar a filial!"));
}

TEST_F(TrialBalanceWindowTest, ChoosingACompanyReloadsItsBranchesAndAnAffiliatedOneFixesThem)
{
    show(1);
    choose(1); // the first close-up after showing reloads once more
    // Company 1 is already loaded by now, so choosing it again must not reload the list, and the
    // typed "2" stays.
    m_form->MemoFilial->setPlainText(QStringLiteral("2"));
    choose(1);
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("2")) << "a hand-edited list survives";
    // A different company does replace the list. Company 2 has the single branch 3, and both the
    // list and its search button are locked.
    choose(2);
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("3"));
    EXPECT_FALSE(m_form->MemoFilial->isEnabled());
    EXPECT_FALSE(m_form->b_filial->isEnabled());
    EXPECT_EQ(m_form->options().company.code, 2);
    // Coming back loads the full list of company 1 again, not the "2" typed before the change, and
    // unlocks both controls.
    choose(1);
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("0\n1\n2"));
    EXPECT_TRUE(m_form->MemoFilial->isEnabled());
    EXPECT_TRUE(m_form->b_filial->isEnabled());
}

TEST_F(TrialBalanceWindowTest, F3OpensTheBranchSearchAndACancelAddsNothing)
{
    show(1);
    QString opened;
    // Armed before the key press, which does not return while the search window is open. Closing
    // that window without a choice must leave the list as it was.
    closeNextModal(&opened);
    m_form->MemoFilial->setFocus();
    QTest::keyClick(m_form->MemoFilial, Qt::Key_F3);
    EXPECT_EQ(opened, QStringLiteral("TF_PesquisaGlobal5"));
    EXPECT_EQ(m_form->MemoFilial->toPlainText(), QStringLiteral("0\n1\n2"));
}

TEST_F(TrialBalanceWindowTest, APeriodEndingBeforeItStartsIsRefusedWithTheFocusOnItsEnd)
{
    show(1);
    // The first period is wrong within one year. In the second the months alone look right, 1
    // before 12, so it is caught only if the year counts before the month.
    const struct {
        int fromMonth, fromYear, toMonth, toYear;
    } periods[] = { { 6, 2024, 5, 2024 }, { 1, 2025, 12, 2024 } };
    for (const auto &p : periods) {
        SCOPED_TRACE(QStringLiteral("%1/%2 a %3/%4")
                         .arg(p.fromMonth)
                         .arg(p.fromYear)
                         .arg(p.toMonth)
                         .arg(p.toYear)
                         .toStdString());
        // Messages add up over the loop, so they are cleared to let the count of 1 below speak for
        // this period alone.
        m_dialogs->clear();
        setPeriod(p.fromMonth, p.fromYear, p.toMonth, p.toYear);
        QString opened;
        closeNextModal(&opened);
        QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
        EXPECT_TRUE(opened.isEmpty()) << "no preview: " << opened.toStdString();
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages().front().text, QStringLiteral("O período termina antes de começar."));
        // Asks the form for its focus widget, not the application, so the check does not depend on
        // the form being the active window.
        EXPECT_EQ(m_form->focusWidget(), m_form->edMesFinal);
    }
}

TEST_F(TrialBalanceWindowTest, VisualizaShowsThePreviewAndImprimeGoesToThePrinter)
{
    show(1);
    // A fixed period covered by the standard ledger, in place of the current month that showing
    // filled in.
    setPeriod(1, 2024, 6, 2024);
    QString opened;
    closeNextModal(&opened);
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("TF_Preview"));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    // Both buttons use the same report and differ in the device they set on it: the screen here,
    // the printer after the click on B_Imprime below.
    EXPECT_EQ(m_form->report().layout().report().device(), DeviceType::Screen);

    // Printing makes the pages and sends them to the report's printer, with no preview and no
    // set-up dialog; a queue that does not exist stops it there with the printer's message.
    m_form->report().layout().report().setPrinterName(QStringLiteral("NAO_EXISTE"));
    // Still holds "TF_Preview" from the first run, which would fail the check that printing opens
    // no window. The timer has gone off too, so it is armed again.
    opened.clear();
    closeNextModal(&opened);
    QTest::mouseClick(m_form->B_Imprime, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
    EXPECT_EQ(m_form->report().layout().report().device(), DeviceType::Printer);
    EXPECT_EQ(m_dialogs->printSetups(), 0);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const QString message = m_dialogs->messages().front().text;
    // Either message is accepted, because a machine without any printer stops with the second one
    // before the name of the queue matters.
    EXPECT_TRUE(message == QStringLiteral("A impressora \"NAO_EXISTE\" não existe.")
        || message.startsWith(QStringLiteral("Nenhuma impressora disponível")))
        << message.toStdString();
}

TEST_F(TrialBalanceWindowTest, ABadBranchStopsWithItsMessageAndTheFocusOnTheList)
{
    show(1);
    setPeriod(1, 2024, 6, 2024);
    // The user goes into the list to type: leaving the company box loads its branches first.
    m_form->activateWindow();
    // Focus really moves only in an active window, and leaving the company box is what loads the
    // branches. Without this wait they could be loaded later, over the text typed below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    m_form->MemoFilial->setFocus();
    // Branch 0 belongs to company 1, so the message has to be about 9 alone. A single unknown
    // branch is enough to stop the run.
    m_form->MemoFilial->setPlainText(QStringLiteral("0\n 9"));
    QString opened;
    closeNextModal(&opened);
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty()) << "no preview: " << opened.toStdString();
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().front().text,
        QStringLiteral("Filial ( 9) não cadastrada para empresa informada!"));
    EXPECT_EQ(m_dialogs->messages().front().icon, Dialogs::Icon::Error);
    // The focus goes back to the list, where the wrong number can be corrected at once.
    EXPECT_EQ(m_form->focusWidget(), m_form->MemoFilial);
}

// A month or year out of range is refused with a beep and the focus kept, and the period says
// why below its boxes until the value is valid again.
TEST_F(TrialBalanceWindowTest, AnInvalidMonthOrYearSaysWhyBelowThePeriod)
{
    // The box is a pointer to a member, not to a widget, because the table is built before show()
    // creates the window.
    struct Case {
        const char *name;
        TNumEdit *TF_RelBalanceteVerificacao::*box;
        const char *typed;
        const char *valid;
        const char *why;
    };
    // The refused values lie just outside the ranges: 0 and 13 for a month of 1 to 12, and 1979
    // for a year from 1980 on. The valid months are the two ends of their range, so both limits
    // are tried from each side.
    const Case cases[] = {
        { "first month 0", &TF_RelBalanceteVerificacao::edMesInicial, "0", "1",
            "Mês inválido: informe um mês de 1 a 12." },
        { "last month 13", &TF_RelBalanceteVerificacao::edMesFinal, "13", "12",
            "Mês inválido: informe um mês de 1 a 12." },
        { "last year 1979", &TF_RelBalanceteVerificacao::edAnoFinal, "1979", "2024",
            "Ano inválido: informe um ano de 1980 a 9999." },
    };
    show(1);
    auto *hint = m_form->findChild<QLabel *>(QStringLiteral("L_AvisoPeriodo"));
    ASSERT_NE(hint, nullptr);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TNumEdit &box = *(m_form->*c.box);
        int beeps = 0;
        // Counts the beep in place of sounding it, so that exactly one can be asked for.
        box.setBeep([&beeps] { ++beeps; });
        box.setFocus();
        // With the old value selected, the typed digits replace it and are not added to it.
        box.selectAll();
        QTest::keyClicks(&box, QString::fromLatin1(c.typed));
        // Tab tries to leave the box, and that is when the value is checked. A refused value keeps
        // the focus here, while a valid one lets it go.
        QTest::keyClick(&box, Qt::Key_Tab);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(QApplication::focusWidget(), &box);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), QString::fromUtf8(c.why));
        // The reason is also on the box itself, and both places must be cleared once the value is
        // valid.
        EXPECT_EQ(box.toolTip(), QString::fromUtf8(c.why));
        box.selectAll();
        QTest::keyClicks(&box, QString::fromLatin1(c.valid));
        QTest::keyClick(&box, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), &box);
        // The hint is about the range of one box, not the order of the period. After the last case
        // the end is December 2024, before the start whenever the current year is later, and the
        // hint must still be hidden. The order is checked on the click on B_Visualiza.
        EXPECT_FALSE(hint->isVisible());
        EXPECT_TRUE(box.toolTip().isEmpty());
    }
}

} // namespace

} // namespace mc::test
