/*
 * Drives a small report window, ReportForm, with real clicks and key presses and checks what a
 * user would notice: which handler ran, where the focus went and which texts show. ReportForm
 * records each run in events, senders and runningSeen, and its during hook lets a test act or
 * throw from inside a run. The fixture replaces the application's dialogs and exception handler
 * with recorders, so nothing waits for a person and errors can be counted. Focus checks depend on
 * the window being active, which SetUp waits for before a test body starts.
 */
#include "Application.h"
#include "C_Print_Form5.h"
#include "Error.h"
#include "NumEdit.h"
#include "ReportViewer.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "SilentAbort.h"
#include "SmallReport.h"
#include "TranslationDispatcher.h"
#include "U_Preview.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace mc;

namespace {

// A report window as the real ones are made: its controls below the tool bar, one report handler
// bound to both B_Visualiza and B_Imprime, the base step run first.
class ReportForm : public TF_Print_Form5 {
public:
    explicit ReportForm(QWidget *owner = nullptr)
        : TF_Print_Form5(owner)
    {
        setFixedSize(500, 320);
        auto *layout = new QVBoxLayout(contentArea());
        Edit1 = new QLineEdit(contentArea());
        NumEdit4 = new TNumEdit(contentArea());
        NumEdit4->setDecimals(0);
        // The range 1 to 12 with no decimals is what the field tests lean on: 7 is accepted, 13 is
        // refused.
        NumEdit4->setMinValue(1);
        NumEdit4->setMaxValue(12);
        NumEdit4->setValue(5);
        // Counts refusals instead of sounding them, so a test can tell that the exit check ran and
        // how often.
        NumEdit4->setBeep([this] { ++beeps; });
        MemoFilial = new QPlainTextEdit(contentArea());
        Grid = new QTableView(contentArea());
        model.setColumnCount(3);
        model.setRowCount(2);
        Grid->setModel(&model);
        Edit2 = new QLineEdit(contentArea());
        // The casts give the braced list a single element type. The fields are created and laid
        // out in the order the Enter test walks them: Edit1, NumEdit4, MemoFilial.
        for (QWidget *w : { static_cast<QWidget *>(Edit1), static_cast<QWidget *>(NumEdit4),
                 static_cast<QWidget *>(MemoFilial), static_cast<QWidget *>(Grid),
                 static_cast<QWidget *>(Edit2) })
            layout->addWidget(w);
        // Sends B_Imprime through the same override as B_Visualiza; the sender argument is then
        // the only thing that tells the two apart.
        bindClick(B_Imprime, [this](QObject *sender) { B_VisualizaClick(sender); });
        connect(NumEdit4, &TNumEdit::exited, this, [this] { events << QStringLiteral("exit NumEdit4"); });
    }

    void B_VisualizaClick(QObject *sender) override
    {
        // Must stay first: it makes the focused field check its value and can stop the run. When
        // it does not return normally nothing below is recorded, so senders lists only the runs
        // that got past it.
        TF_Print_Form5::B_VisualizaClick(sender);
        events << QStringLiteral("run ") + sender->objectName();
        senders << sender;
        // Read in mid-run, because the flag is false again once the click has returned.
        runningSeen = BotaoClicado();
        // Comes after the recording, so a run that throws from here still counts in senders.
        if (during)
            during();
    }

    void FormShow() override
    {
        TF_Print_Form5::FormShow();
        ++shows;
    }

    QLineEdit *Edit1;
    TNumEdit *NumEdit4;
    QPlainTextEdit *MemoFilial;
    QTableView *Grid;
    QLineEdit *Edit2;
    QStandardItemModel model;
    // Optional body of the run, called at the end of B_VisualizaClick; an empty function means the
    // run just records and ends.
    std::function<void()> during;
    QStringList events;
    QList<QObject *> senders;
    bool runningSeen = false;
    int beeps = 0;
    int shows = 0;
};

class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        // Ownership goes to the application on the next line, so the fixture keeps a plain pointer
        // to script answers and read counts.
        dialogs = scripted.get();
        Application::instance().setDialogs(std::move(scripted));
        // Collects the errors that reach the application, letting a test check the count after a
        // click instead of catching them itself.
        Application::instance().setExceptionHandler(
            [this](QObject *, const std::exception &error) { errors << QString::fromUtf8(error.what()); });
        Application::instance().createForm(form);
        form->show();
        form->activateWindow();
        // QApplication::focusWidget() gives null while no window of the program is active, so the
        // focus tests would fail for the wrong reason without this wait. A failed ASSERT here also
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    void TearDown() override
    {
        delete form;
        // The handler captured this fixture, so it has to go before the fixture does; the next
        // test installs its own.
        Application::instance().resetExceptionHandler();
    }

    ScriptedDialogs *dialogs = nullptr;
    QStringList errors;
    ReportForm *form = nullptr;
};

TEST_F(PrintFormTest, ToolBarShowsItsButtonsAndHidesExportAndSend)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Relatorio"));
    const struct {
        QToolButton *button;
        const char *caption;
        const char *hint;
        bool visible;
    } buttons[] = {
        { form->B_Visualiza, "&Visualiza", "Exibir o relatório em vídeo", true },
        { form->B_Imprime, "&Imprime", "Imprimir o relatório", true },
        { form->B_Exportar, "E&xportar", "Exportar", false },
        { form->B_Envia, "&Envia", "Enviar E-mail", false },
        { form->B_Sair, "&Sair", "Fechar a janela", true },
    };
    // Starts below zero so that a first button at x = 0 still passes the greater-than check.
    int left = -1;
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->isVisible(), b.visible);
        // Hidden buttons are left out of the order check, so B_Sair is compared with B_Imprime,
        // the last visible one before it.
        if (b.visible) {
            EXPECT_GT(b.button->x(), left) << "left to right in table order";
            left = b.button->x();
        }
    }
    // QRect::bottom() is top + height - 1: a bar 40 pixels high at y = 0 ends at 39, and a content
    // area starting at 40 passes.
    EXPECT_LE(form->Panel_ToolBar->geometry().bottom(), form->contentArea()->geometry().top())
        << "a derived window's controls sit below the tool bar";
    EXPECT_EQ(form->shows, 1);
    EXPECT_TRUE(keepScreenshot(form->grab().toImage(), QStringLiteral("print_form.png")));
}

TEST_F(PrintFormTest, EachButtonRunsTheReportHandlerWithItselfAsSender)
{
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(form->senders, (QList<QObject *> { form->B_Visualiza, form->B_Imprime }));
    // The flag was set by the second click, the last run; together with the next line it shows
    // that the guard is up during a run and down after it.
    EXPECT_TRUE(form->runningSeen);
    EXPECT_FALSE(form->BotaoClicado());
}

TEST_F(PrintFormTest, ASecondClickDuringARunIsDroppedSilently)
{
    form->during = [this] {
        form->during = nullptr;
        form->B_Imprime->click();
        form->B_Visualiza->click();
    };
    form->B_Visualiza->click();
    EXPECT_EQ(form->senders, QList<QObject *> { form->B_Visualiza }) << "the nested clicks did not run";
    // Silent means neither a message box nor an error passed to the application, although two
    // clicks were turned away.
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(form->BotaoClicado());
}

TEST_F(PrintFormTest, TheGuardIsReleasedHoweverTheRunEnds)
{
    // Each row gives the way a run ends and how many errors the application should hear of: a
    // SilentAbort is swallowed, an Error is reported once.
    const struct {
        const char *name;
        std::function<void()> ending;
        int errorsReported;
    } endings[] = {
        { "normal end", [] {}, 0 },
        { "silent abort", [] { throw SilentAbort(); }, 0 },
        { "error", [] { throw Error(QStringLiteral("falha no relatório")); }, 1 },
    };
    for (const auto &e : endings) {
        SCOPED_TRACE(e.name);
        errors.clear();
        form->senders.clear();
        form->during = e.ending;
        // The exception thrown by the ending does not come out of click(); the test goes on and
        // reads its effect from errors.
        form->B_Imprime->click();
        EXPECT_FALSE(form->BotaoClicado());
        EXPECT_EQ(errors.size(), e.errorsReported) << "an error goes on to the application";
        // Cleared so that the next two clicks end normally. With the first click, recorded before
        // its ending ran, senders then holds three entries.
        form->during = nullptr;
        form->B_Visualiza->click();
        form->B_Imprime->click();
        EXPECT_EQ(form->senders, (QList<QObject *> { form->B_Imprime, form->B_Visualiza, form->B_Imprime }))
            << "both buttons work again";
    }
}

TEST_F(PrintFormTest, TheFocusedFieldIsLeftBeforeTheRun)
{
    form->NumEdit4->setFocus();
    QTest::keyClicks(form->NumEdit4, QStringLiteral("7"));
    // click() called from code does not move the focus as a mouse press can, so the exit event has
    // to come from the form's own step before the run. The field started at 5, and 7 shows that
    // the typed digit replaced it and was taken over in time for the report.
    form->B_Visualiza->click();
    EXPECT_EQ(
        form->events, (QStringList { QStringLiteral("exit NumEdit4"), QStringLiteral("run B_Visualiza") }));
    EXPECT_EQ(form->NumEdit4->value(), 7);
}

TEST_F(PrintFormTest, AFieldThatRefusesItsValueStopsTheRun)
{
    form->NumEdit4->setFocus();
    QTest::keyClicks(form->NumEdit4, QStringLiteral("13"));
    // 13 is above the maximum of 12, so the field keeps the focus and beeps once. The run stops
    // inside the base step: senders stays empty, no message appears and the guard is down, leaving
    // the user free to correct the value and click again.
    form->B_Imprime->click();
    EXPECT_EQ(form->beeps, 1) << "the field's own exit check ran";
    EXPECT_EQ(QApplication::focusWidget(), form->NumEdit4);
    EXPECT_TRUE(form->senders.isEmpty());
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_FALSE(form->BotaoClicado());
}

TEST_F(PrintFormTest, EnterMovesToTheNextFieldButNotInAMemo)
{
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->NumEdit4);
    EXPECT_EQ(form->beeps, 0) << "the box never sees the Enter it would refuse";
    // The keypad key has its own code, Key_Enter rather than Key_Return, and carries a modifier,
    // so both ways of pressing Enter are tried.
    QTest::keyClick(form->NumEdit4, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->MemoFilial);

    QTest::keyClicks(form->MemoFilial, QStringLiteral("1"));
    // In the memo Return has to stay an ordinary line break, giving "1\n3" with the focus unmoved.
    QTest::keyClick(form->MemoFilial, Qt::Key_Return);
    QTest::keyClicks(form->MemoFilial, QStringLiteral("3"));
    EXPECT_EQ(QApplication::focusWidget(), form->MemoFilial);
    EXPECT_EQ(form->MemoFilial->toPlainText(), QStringLiteral("1\n3"));
}

TEST_F(PrintFormTest, EnterInAGridMovesToTheNextColumnAndWraps)
{
    form->Grid->setFocus();
    form->Grid->setCurrentIndex(form->model.index(1, 0));
    // Starting at column 0 of three, each Enter goes one to the right; from column 2 it returns to
    // column 0 of the same row, never to another row or the next control.
    const int expected[] = { 1, 2, 0, 1 };
    for (int column : expected) {
        QTest::keyClick(form->Grid, Qt::Key_Return);
        EXPECT_EQ(form->Grid->currentIndex().column(), column);
        EXPECT_EQ(form->Grid->currentIndex().row(), 1);
        EXPECT_EQ(QApplication::focusWidget(), form->Grid);
    }
}

TEST_F(PrintFormTest, FollowsTheDispatchersLanguage)
{
    TranslationDispatcher dispatcher;
    // The dispatcher is a local, so it is gone before TearDown deletes the form.
    form->followDispatcher(&dispatcher);
    // Portuguese comes last because the form starts in it: only a switch back from another
    // language proves that its texts are written again.
    const struct {
        int language;
        const char *title, *visualiza, *imprime, *sair, *hintVisualiza, *hintSair, *envia, *yes, *ignore;
    } cases[] = {
        { 2, "Reporte", "&Ver", "&Imprime", "&Salir", "Vea el informe en video", "Cierre la ventana",
            "&Envia", "&Sí", "&Pasar por alto" },
        { 3, "Report", "&View", "&Print", "E&xit", "View the report on video", "Close the window", "&Send",
            "&Yes", "&Ignore" },
        { 1, "Relatorio", "&Visualiza", "&Imprime", "&Sair", "Exibir o relatório em vídeo", "Fechar a janela",
            "&Envia", "&Sim", "&Ignorar" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->B_Visualiza->text(), QString::fromUtf8(c.visualiza));
        EXPECT_EQ(form->B_Imprime->text(), QString::fromUtf8(c.imprime));
        EXPECT_EQ(form->B_Sair->text(), QString::fromUtf8(c.sair));
        EXPECT_EQ(form->B_Envia->text(), QString::fromUtf8(c.envia));
        EXPECT_EQ(form->B_Visualiza->toolTip(), QString::fromUtf8(c.hintVisualiza));
        EXPECT_EQ(form->B_Sair->toolTip(), QString::fromUtf8(c.hintSair));
        EXPECT_EQ(form->siLang_F_Print_Form5.messageText(QStringLiteral("Yes")), QString::fromUtf8(c.yes));
        EXPECT_EQ(
            form->siLang_F_Print_Form5.messageText(QStringLiteral("Ignore")), QString::fromUtf8(c.ignore));
        EXPECT_EQ(form->B_Exportar->text(), QStringLiteral("E&xportar")) << "not in the table";
    }
    // apply() returns the items it could not write, so an empty list means that each object and
    // property in the table was found.
    EXPECT_TRUE(form->siLang_F_Print_Form5.apply().isEmpty()) << "every table item names a real control";
}

TEST(PrintFormCreation, FollowsTheDefaultDispatcherFromCreation)
{
    // Uses no fixture, since SetUp would create a form before the default dispatcher is in place.
    // Declared ahead of release, the dispatcher also outlives the form, as locals are destroyed in
    // reverse order.
    TranslationDispatcher dispatcher;
    dispatcher.setActiveLanguage(TranslationDispatcher::English);
    TF_Print_Form5::setDefaultDispatcher(&dispatcher);
    TF_Print_Form5 *F_Print_Form5 = nullptr;
    Application::instance().createForm(F_Print_Form5);
    const std::unique_ptr<TF_Print_Form5> release(F_Print_Form5);
    // The default is shared by the whole class and must not keep pointing to this local. The
    // Spanish check below shows that a form already created goes on following its dispatcher.
    TF_Print_Form5::setDefaultDispatcher(nullptr);
    EXPECT_EQ(F_Print_Form5->windowTitle(), QStringLiteral("Report"));
    dispatcher.setActiveLanguage(TranslationDispatcher::Spanish);
    EXPECT_EQ(F_Print_Form5->B_Sair->text(), QStringLiteral("&Salir"));
}

TEST_F(PrintFormTest, PreviewShowsTheReportModallyAndReleasesTheWindow)
{
    SmallReport sample(2);
    // A QPointer turns null when its object is deleted, which is how the test sees that the
    // preview was released.
    QPointer<TF_Preview> shown;
    int pages = 0;
    form->during = [&] {
        sample.report->setDeviceType(QStringLiteral("Screen"));
        // Has to be queued before Preview(), which returns only when the window closes; the timer
        // then fires inside the preview's own event loop.
        QTimer::singleShot(0, form, [&] {
            shown = qobject_cast<TF_Preview *>(QApplication::activeModalWidget());
            // With no preview open pages stays 0, so the test fails on the page count rather than
            // on a null pointer.
            if (!shown)
                return;
            pages = shown->ppViewer1->pageCount();
            // A click delivered to the report window while the preview is open is dropped.
            form->B_Imprime->click();
            // Escape in the page box closes the preview, which lets Preview() and the click that
            // started it return.
            QTest::keyClick(shown->NumEdit1, Qt::Key_Escape);
        });
        form->Preview(form->B_Visualiza, *sample.report);
    };
    form->B_Visualiza->click();
    EXPECT_EQ(pages, 2) << "the preview rendered the report";
    EXPECT_TRUE(shown.isNull()) << "the preview window is released when it closes";
    EXPECT_EQ(form->senders, QList<QObject *> { form->B_Visualiza });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(PrintFormTest, PrinterSetUpGoesThroughTheDialogsInterface)
{
    // The first set-up is answered as cancelled; both calls must still be counted and neither may
    // disturb the window.
    dialogs->answerNextPrintSetup(false);
    form->B_ConfiguraClick(form);
    form->B_ConfiguraClick(form);
    EXPECT_EQ(dialogs->printSetups(), 2);
    EXPECT_TRUE(form->isVisible()) << "nothing else happens";
}

TEST_F(PrintFormTest, PrintingAsksThroughTheDialogsInterface)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "no print queue on this machine";
    SmallReport sample(1);
    form->attachPrintDialog(*sample.report);
    sample.report->setDeviceType(QStringLiteral("Printer"));
    sample.report->setShowPrintDialog(true);
    dialogs->answerNextPrintSetup(false);
    // print() is called directly, not from a button, so the SilentAbort reaches the test instead
    // of being swallowed on the way.
    EXPECT_THROW(sample.report->print(), SilentAbort) << "a cancelled set-up prints nothing";
    EXPECT_EQ(dialogs->printSetups(), 1);
}

TEST_F(PrintFormTest, OnlySairClosesTheWindow)
{
    form->Edit1->setFocus();
    QTest::keyClicks(form->Edit1, QStringLiteral("abc"));
    // Esc must neither close the window nor clear the field; the click on B_Sair afterwards does
    // close it.
    QTest::keyClick(form->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "Esc keeps the typed parameters";
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("abc"));
    QTest::mouseClick(form->B_Sair, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
