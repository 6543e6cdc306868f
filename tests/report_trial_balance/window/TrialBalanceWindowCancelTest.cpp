// "Cancelar" in the progress window of the trial balance window: wherever the run is, it ends
// quietly, with no preview, nothing printed and the parameter window exactly as it was.
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "NumEdit.h"
#include "ProgressCanceller.h"
#include "ProgressWindow.h"
#include "ReportViewer.h"
#include "ScriptedDialogs.h"
#include "ShowProgressAtOnce.h"
#include "StandardLedger.h"
#include "U_Preview.h"
#include "U_RelBalanceteVerificacao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace mc::test {

namespace {

// The standard ledger with a group of accounts, each moved once in the period, long enough for
// a trial balance of many pages.
LedgerData manyPages()
{
    LedgerData data = standardLedger();
    // The parent of the accounts added below, whose classifications all start with "9.".
    data.accounts.push_back({ 9000, 1, QStringLiteral("9"), 9, QStringLiteral("Contas de Compensação") });
    for (int i = 1; i <= 400; ++i) {
        // The number is padded to three digits: i = 7 gives account 9007 with classification
        // "9.007" and 90007 as its third number.
        data.accounts.push_back({ 9000 + i, 1, QStringLiteral("9.%1").arg(i, 3, 10, QLatin1Char('0')),
            90000 + i, QStringLiteral("Conta de compensação %1").arg(i) });
        // Debit and credit are equal, so the added entries keep the ledger balanced: i = 7 puts
        // 700 on account 9007 and 700 against account 111. The date lies inside the period that
        // SetUp types, so these accounts have movement and are not dropped by the option that
        // hides those without.
        data.entries.push_back({ 1000 + i, QDate(2024, 3, 4), 1, 1,
            { LedgerData::Line { 9000 + i, 'D', 100 * i, std::nullopt },
                LedgerData::Line { 111, 'C', 100 * i, std::nullopt } } });
    }
    return data;
}

// Every value the user can set in the window, by control name.
QStringList controlValues(const QWidget &window)
{
    QStringList values;
    // findChildren walks the same widget tree in the same order, so a list taken before a run and
    // one taken after it can be compared directly. A child of none of the four kinds is skipped,
    // and so is a button that cannot be checked, which has no value to keep.
    for (const QObject *child : window.findChildren<QObject *>()) {
        QString value;
        if (const auto *edit = qobject_cast<const QLineEdit *>(child))
            value = edit->text();
        else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(child))
            value = memo->toPlainText();
        else if (const auto *box = qobject_cast<const QComboBox *>(child))
            value = box->currentText();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(child);
                 button && button->isCheckable())
            value = button->isChecked() ? QStringLiteral("marcado") : QStringLiteral("desmarcado");
        else
            continue;
        // An unticked box gives "chbNivel=desmarcado;ativo". The enabled state is part of the
        // text, so a control left disabled by a run counts as a difference. The cast holds because
        // the kinds that get this far are all widgets.
        values << child->objectName() + QLatin1Char('=') + value + QLatin1Char(';')
                + (static_cast<const QWidget *>(child)->isEnabled() ? QLatin1String("ativo")
                                                                    : QLatin1String("inativo"));
    }
    return values;
}

// Gives the tests a shown window for company 1 on a ledger long enough to be interrupted between
// pages, with the period already typed.
class TrialBalanceWindowCancelTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        // One transaction around the hundreds of inserts, so that they are not committed one by
        // one.
        exec(QStringLiteral("BEGIN"));
        for (const QString &statement : manyPages().insertStatements())
            exec(statement);
        exec(QStringLiteral("COMMIT"));
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        Application::instance().setDialogs(std::move(dialogs));
        // A global pointer that outlives the test. TearDown deletes the window and sets the
        // pointer back to null, so the next test does not find a deleted one.
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(Application::instance().ownerWindow());
        exec(QStringLiteral("select SET_EMPRESA(1)"));
        Application::instance().createForm(m_form);
        m_form->show();
        QApplication::processEvents();
        m_form->edMesInicial->setValue(1);
        m_form->edAnoInicial->setValue(2024);
        m_form->edMesFinal->setValue(6);
        m_form->edAnoFinal->setValue(2024);
    }
    void TearDown() override
    {
        delete m_form;
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        EmbeddedFixture::TearDown();
    }

    // Clicks "Visualiza" and lets the preview that opens count its pages and close.
    int previewPages()
    {
        // Stays -1 when no preview opens, which fails the callers' checks for more than 2 pages.
        int pages = -1;
        QTimer look;
        // The timer repeats because the preview appears only some time after the click. It fires
        // inside the event loop that the click is blocked in. Another modal window, such as the
        // progress window, fails the cast and is left alone.
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&pages] {
            if (auto *preview = qobject_cast<TF_Preview *>(QApplication::activeModalWidget())) {
                pages = preview->ppViewer1->pageCount();
                preview->close();
            }
        });
        look.start();
        // Returns after the preview has been closed by the timer. The timer is destroyed before
        // pages, which its lambda refers to.
        QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
        return pages;
    }

    ScriptedDialogs *m_dialogs = nullptr;
    TF_RelBalanceteVerificacao *m_form = nullptr;
};

// One moment at which to cancel. The name becomes part of the test's name, so it may hold only
// letters and digits, and print chooses between B_Imprime and B_Visualiza.
struct CancelCase {
    const char *name;
    bool print;
    // The progress text at which "Cancelar" is clicked; "LAST" for the last page being made.
    const char *phase;
};

// Adds the parameter in a class of its own, so that the plain test further down can use the base
// fixture without one.
class TrialBalanceWindowCancel : public TrialBalanceWindowCancelTest,
                                 public ::testing::WithParamInterface<CancelCase> { };

TEST_P(TrialBalanceWindowCancel, LeavesNoPreviewAndTheWindowAsItWas)
{
    const CancelCase &c = GetParam();
    QString phase = QString::fromUtf8(c.phase);
    // The number of the last page depends on the report, so a full run counts the pages first: 12
    // pages would give "Gerando o relatório: página 12". More than 2 are required, so that the
    // last page is well apart from the first.
    if (phase == QLatin1String("LAST")) {
        const int pages = previewPages();
        ASSERT_GT(pages, 2);
        phase = QStringLiteral("Gerando o relatório: página %1").arg(pages);
    }
    // Taken after the counting run, so that only the cancelled run lies between the two lists.
    const QStringList before = controlValues(*m_form);
    {
        // The inner scope ends both helpers with the cancelled run. A canceller still alive would
        // also act on the second run at the end of the test.
        const ShowProgressAtOnce atOnce;
        ProgressCanceller canceller(phase);
        QTest::mouseClick(c.print ? m_form->B_Imprime : m_form->B_Visualiza, Qt::LeftButton);
        // Without this check, a run that never reached the phase could not be told from one that
        // was cancelled. The texts seen are printed to show how far it got.
        EXPECT_TRUE(canceller.clicked()) << canceller.texts().join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(canceller.otherWindows().isEmpty())
            << "opened: " << canceller.otherWindows().join(QLatin1Char(' ')).toStdString();
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << m_dialogs->messages().front().text.toStdString();
    EXPECT_EQ(controlValues(*m_form), before);
    EXPECT_FALSE(m_form->BotaoClicado());
    // Looks for a visible modal window besides the form, such as a progress window or a preview
    // that the cancelled run did not take down.
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window != m_form && window->isModal())
            << window->metaObject()->className() << " left open";

    // The next run is not disturbed: the whole report shows.
    EXPECT_GT(previewPages(), 2);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// The last argument names each instance after its case. Googletest needs these names to be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, TrialBalanceWindowCancel,
    ::testing::Values(CancelCase { "WhileQuerying", false, "Consultando o banco de dados" },
        CancelCase { "WhileMakingPages", false, "Gerando o relatório" },
        CancelCase { "AtTheLastPage", false, "LAST" },
        CancelCase { "PrintWhileQuerying", true, "Consultando o banco de dados" },
        CancelCase { "PrintWhileMakingPages", true, "Gerando o relatório" }),
    [](const auto &info) { return std::string(info.param.name); });

// A run shorter than the delay shows no progress window at all; one that takes longer shows it,
// with the phases in order, and still opens the whole preview.
TEST_F(TrialBalanceWindowCancelTest, ProgressShowsOnlyWhenTheRunTakesLongerThanTheDelay)
{
    // The delay is shared by the whole program, so it is remembered here and put back at the end
    // for the tests that follow.
    const int delay = ProgressWindow::showDelay();
    {
        // Far longer than the run takes, so the progress window has no chance to appear.
        ProgressWindow::setShowDelay(60000);
        // With an empty phase the canceller only watches: it records the progress texts and the
        // other windows, and the run goes on to its preview.
        ProgressCanceller watcher { QString() };
        QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
        EXPECT_EQ(watcher.progressShown(), 0);
        EXPECT_EQ(watcher.otherWindows(), QStringList { QStringLiteral("TF_Preview") });
    }
    {
        // With no delay even this short run has to show its progress. The first text must be the
        // query and the last one a page, which checks the order of the phases from both ends.
        ProgressWindow::setShowDelay(0);
        ProgressCanceller watcher { QString() };
        QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
        EXPECT_GE(watcher.progressShown(), 1);
        ASSERT_FALSE(watcher.texts().isEmpty());
        EXPECT_TRUE(watcher.texts().first().startsWith(QStringLiteral("Consultando o banco de dados")))
            << watcher.texts().join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(watcher.texts().last().startsWith(QStringLiteral("Gerando o relatório: página")))
            << watcher.texts().join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(watcher.otherWindows(), QStringList { QStringLiteral("TF_Preview") });
    }
    ProgressWindow::setShowDelay(delay);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

} // namespace

} // namespace mc::test
