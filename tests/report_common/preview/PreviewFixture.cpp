/*
 * Drives the real report windows for the preview tests and runs the command-line runner with the
 * same options. SetUp() fixes the server clock, seeds the demo data and replaces the dialogs, the
 * exception handler and the file launcher with test ones. A test then calls openWindow(), which
 * the other helpers depend on, inPreview() to act inside the modal preview, and runRunner() to
 * produce the file to compare with. TearDown() undoes the replacements it needs to and fails the
 * test if the windows reported errors.
 */
#include "PreviewFixture.h"

#include "Application.h"
#include "EmbeddedDatabase.h"
#include "NumEdit.h"
#include "ScriptedDialogs.h"
#include "U_Preview.h"
#include "U_RelBalanceteVerificacao.h"
#include "U_RelMovimentoContabilMensal.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace mc::test {

namespace {

// The server clock stands at this moment, and openWindow() fills its periods from it, so each
// window asks for March 2025.
const QDateTime kNow(QDate(2025, 3, 14), QTime(10, 30));

QStringList printingArguments(bool allLevels, bool hideWithoutMovement, bool ignoreClosing, bool inactive)
{
    QStringList arguments { allLevels ? QStringLiteral("--todos-niveis")
                                      : QStringLiteral("--sem-todos-niveis"),
        hideWithoutMovement ? QStringLiteral("--ocultar-sem-movimento")
                            : QStringLiteral("--mostrar-sem-movimento") };
    if (ignoreClosing)
        arguments << QStringLiteral("--desconsiderar-encerramento");
    if (inactive)
        arguments << QStringLiteral("--contas-inativas");
    return arguments;
}

// The memo holds one branch per line and the runner takes them separated by commas: "1", an empty
// line and "2" become "1,2".
QString branchList(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(u'\n', Qt::SkipEmptyParts).join(u',');
}

} // namespace

void PreviewFixture::SetUp()
{
    EmbeddedFixture::SetUp();
    EmbeddedDatabase::setServerClock([] { return kNow; });
    QSqlDatabase db = connection();
    EmbeddedDatabase::seedDemoData(db);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Application takes over the ownership in the next line; this plain pointer is kept so that
    // tests can queue answers and read the messages.
    m_dialogs = dialogs.get();
    Application::instance().setDialogs(std::move(dialogs));
    // Errors are collected instead of shown, and TearDown() reports them.
    Application::instance().setExceptionHandler(
        [this](QObject *, const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
    TF_Print_Form5::setFileLauncher(&m_launcher);
    exec(QStringLiteral("select SET_EMPRESA(1)"));
}

void PreviewFixture::TearDown()
{
    // The window goes first, while the launcher, the handler and the database it may use are still
    // in place.
    delete m_form;
    TF_Print_Form5::setFileLauncher(nullptr);
    // The handler captures this fixture, so it must not outlive it.
    Application::instance().resetExceptionHandler();
    EmbeddedDatabase::setServerClock({});
    EmbeddedFixture::TearDown();
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
}

// Opens the window of one report and sets its period to the month of kNow. The kind is remembered
// because runnerArguments() casts m_form according to it.
TF_Print_Form5 *PreviewFixture::openWindow(ReportKind kind)
{
    m_kind = kind;
    if (kind == ReportKind::Monthly) {
        TF_RelMovimentoContabilMensal *form = nullptr;
        Application::instance().createForm(form);
        m_form = form;
        form->show();
        // Lets the events pending after show() run first, so that whatever they put in the fields
        // is replaced by the values below.
        QApplication::processEvents();
        form->NumEdit4->setValue(kNow.date().month());
        form->NumEdit3->setValue(kNow.date().year());
    } else {
        TF_RelBalanceteVerificacao *form = nullptr;
        Application::instance().createForm(form);
        m_form = form;
        form->show();
        QApplication::processEvents();
        // Both ends get the same month and year, which makes a period of one month.
        for (TNumEdit *month : { form->edMesInicial, form->edMesFinal })
            month->setValue(kNow.date().month());
        for (TNumEdit *year : { form->edAnoInicial, form->edAnoFinal })
            year->setValue(kNow.date().year());
    }
    return m_form;
}

// The click on B_Visualiza does not return while the modal preview is open, so the action has to
// run from a timer started before it. The result tells whether the preview came up.
bool PreviewFixture::inPreview(const std::function<void(TF_Preview &)> &action)
{
    // Looks until the preview is the modal window: a progress window may come first.
    bool seen = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<TF_Preview *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        // Stopped before the waits and the action, which process events themselves and would
        // otherwise let the timer start the action a second time.
        look.stop();
        seen = true;
        preview->activateWindow();
        if (QTest::qWaitForWindowActive(preview) && QTest::qWaitFor([&] { return preview->Executed(); }))
            action(*preview);
        // Ends the modal loop, which lets the click below return.
        preview->close();
    });
    look.start();
    QTest::mouseClick(m_form->findChild<QToolButton *>(QStringLiteral("B_Visualiza")), Qt::LeftButton);
    look.stop();
    return seen;
}

// Reads the options back from the open window, so the runner is asked for what the window would
// show, including any change a test made to its fields.
QStringList PreviewFixture::runnerArguments() const
{
    QStringList arguments { QStringLiteral("--db"), path() };
    if (m_kind == ReportKind::Monthly) {
        auto *form = static_cast<TF_RelMovimentoContabilMensal *>(m_form);
        const MonthlyReportOptions options = form->options();
        arguments << QStringLiteral("--relatorio") << QStringLiteral("mensal") << QStringLiteral("--empresa")
                  << QString::number(options.company.code) << QStringLiteral("--filiais")
                  << branchList(form->MemoFilial) << QStringLiteral("--mes") << QString::number(options.month)
                  << QStringLiteral("--ano") << QString::number(options.year) << QStringLiteral("--tipo")
                  << (options.layout == MonthlyLayout::Movement ? QStringLiteral("movimento")
                                                                : QStringLiteral("saldo"))
                  << printingArguments(options.allLevels, options.hideWithoutMovement,
                         options.ignoreClosingEntries, options.inactiveAccounts);
        if (options.blankCurrentMonth)
            arguments << QStringLiteral("--nao-relacionar-mes-atual");
    } else {
        auto *form = static_cast<TF_RelBalanceteVerificacao *>(m_form);
        const TrialBalanceOptions options = form->options();
        // Months are written without a leading zero: March 2025 gives "3/2025".
        arguments << QStringLiteral("--relatorio") << QStringLiteral("balancete")
                  << QStringLiteral("--empresa") << QString::number(options.company.code)
                  << QStringLiteral("--filiais") << branchList(form->MemoFilial) << QStringLiteral("--de")
                  << QStringLiteral("%1/%2").arg(options.fromMonth).arg(options.fromYear)
                  << QStringLiteral("--ate")
                  << QStringLiteral("%1/%2").arg(options.toMonth).arg(options.toYear)
                  << printingArguments(options.allLevels, options.hideWithoutMovement,
                         options.ignoreClosingEntries, options.inactiveAccounts);
    }
    return arguments;
}

// The suffix of the output name picks the format: "executor.csv" adds "--csv" and then the path.
// The merged channels put both normal output and errors into the failure message.
void PreviewFixture::runRunner(const QString &output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(RUNNER),
        runnerArguments() << QStringLiteral("--") + QFileInfo(output).suffix() << output);
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
}

} // namespace mc::test
