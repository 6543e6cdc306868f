// A debit or credit of the trial balance's preview opened to its lines, through the real windows.
#include "AmountBreakdown.h"
#include "AmountBreakdownWindow.h"
#include "Application.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "NextModal.h"
#include "NumEdit.h"
#include "ReportViewer.h"
#include "ScriptedDialogs.h"
#include "U_Preview.h"
#include "U_RelBalanceteVerificacao.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace mc::test {

namespace {

// Handed to the embedded database as the server's clock, so that what is dated from it does not
// move with the day the test runs. The period typed in SetUp, January to March 2025, ends in this
// month.
const QDateTime kNow(QDate(2025, 3, 14), QTime(10, 30));

// Opens the parameter window on the demo data with company 1 current. The static helpers read the
// page the viewer is showing, and pass a cell around as its position in drillCells().cells(), not
// as an item of the page.
class TrialBalanceBreakdownWindowTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        // Set before seeding, so that the fixed clock is already in place while the demo data goes
        // in.
        EmbeddedDatabase::setServerClock([] { return kNow; });
        QSqlDatabase db = connection();
        EmbeddedDatabase::seedDemoData(db);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before the move. Application owns the dialogs from then on, so
        // m_dialogs is not deleted here.
        m_dialogs = dialogs.get();
        Application::instance().setDialogs(std::move(dialogs));
        // Exceptions that reach the application are collected for TearDown to report. The handler
        // captures this fixture, which is why TearDown has to reset it.
        Application::instance().setExceptionHandler(
            [this](QObject *, const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
        exec(QStringLiteral("select SET_EMPRESA(1)"));
        Application::instance().createForm(m_form);
        m_form->show();
        QApplication::processEvents();
        // The period goes in after the window is shown and its events have run, because showing
        // fills these boxes with the current month and year.
        m_form->edMesInicial->setValue(1);
        m_form->edAnoInicial->setValue(2025);
        m_form->edMesFinal->setValue(3);
        m_form->edAnoFinal->setValue(2025);
    }
    void TearDown() override
    {
        // The form goes first, while the exception handler and the database are still there for
        // it.
        delete m_form;
        Application::instance().resetExceptionHandler();
        EmbeddedDatabase::setServerClock({});
        EmbeddedFixture::TearDown();
        // Read after the form is deleted, so that an exception reported while it goes away also
        // fails the test.
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
    }

    // The first cell of the page in the column whose amount is not zero.
    static int firstNonZeroCell(const TF_Preview &preview, const QString &column)
    {
        // A cell does not hold its text: its item is an index into the items of the page.
        // currentPage() counts from 1 and page() from 0, hence the subtraction below.
        const auto &cells = preview.ppViewer1->drillCells().cells();
        const ReportPage &page = preview.ppViewer1->document()->page(preview.ppViewer1->currentPage() - 1);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].key.column == column
                && page.text(page.items()[cells[i].item]) != QStringLiteral("0,00"))
                return int(i);
        }
        // No cell of the column has an amount on this page. The test asserts cell >= 0 before it
        // uses the result as an index.
        return -1;
    }
    static QString cellText(const TF_Preview &preview, int cell)
    {
        const ReportPage &page = preview.ppViewer1->document()->page(preview.ppViewer1->currentPage() - 1);
        return page.text(page.items()[preview.ppViewer1->drillCells().cells()[std::size_t(cell)].item])
            .toString();
    }
    static QPoint centreOf(TF_Preview &preview, int cell)
    {
        // Selected before its rectangle is mapped to the viewport, so that the point allows for
        // any scrolling the selection causes.
        preview.ppViewer1->selectCell(cell);
        return preview.ppViewer1->viewportRect(
                                    preview.ppViewer1->drillCells().cells()[std::size_t(cell)].area)
            .center();
    }

    ScriptedDialogs *m_dialogs = nullptr;
    TF_RelBalanceteVerificacao *m_form = nullptr;
    QStringList m_errors;
};

// A double click on a debit lists the period's lines of the account and its sub-accounts, whose
// debits add up to the cell; on a credit, whose credits do.
TEST_F(TrialBalanceBreakdownWindowTest, DoubleClickOnADebitOrCreditListsTheLinesThatAddUpToIt)
{
    for (const QString column : { QStringLiteral("VALOR_DEBITO"), QStringLiteral("VALOR_CREDITO") }) {
        SCOPED_TRACE(column.toStdString());
        bool previewSeen = false;
        bool breakdownSeen = false;
        QString printed;
        QString account;
        QString totals;
        QString sideTotal;
        QString title;
        int rows = 0;
        // Registered before the click, because the click on B_Visualiza does not return until the
        // preview has closed. What the checks need is copied to the locals above, as both windows
        // are gone by then.
        onNextModal<TF_Preview>(
            [&](TF_Preview &preview) {
                // The page and its cells are read only once the preview reports its run as done. A
                // failed ASSERT leaves just this callback, and the check of breakdownSeen further
                // down then stops the test.
                ASSERT_TRUE(QTest::qWaitFor([&] { return preview.Executed(); }));
                const int cell = firstNonZeroCell(preview, column);
                ASSERT_GE(cell, 0);
                printed = cellText(preview, cell);
                account = preview.ppViewer1->drillCells().cells()[std::size_t(cell)].key.row;
                // Nested for the same reason: the double click below blocks while the breakdown is
                // open, so its callback has to be waiting first.
                onNextModal<AmountBreakdownWindow>(
                    [&](AmountBreakdownWindow &window) {
                        const AmountBreakdown &shown = window.breakdown();
                        // Units are turned to text by the breakdown's own formatter, so the total
                        // can be compared with the printed cell character by character.
                        sideTotal = AmountBreakdown::amountText(column == QLatin1String("VALOR_DEBITO")
                                ? shown.debitUnits()
                                : shown.creditUnits());
                        totals = window.L_Totais->text();
                        title = window.L_Titulo->text();
                        rows = window.Grade->model()->rowCount();
                    },
                    &breakdownSeen);
                QTest::mouseDClick(
                    preview.ppViewer1->viewport(), Qt::LeftButton, {}, centreOf(preview, cell));
            },
            &previewSeen);
        QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
        ASSERT_TRUE(previewSeen);
        ASSERT_TRUE(breakdownSeen) << "the double click opened the breakdown";
        EXPECT_EQ(sideTotal, printed) << totals.toStdString();
        EXPECT_TRUE(totals.contains((column == QLatin1String("VALOR_DEBITO") ? QStringLiteral("Débitos: ")
                                                                             : QStringLiteral("Créditos: "))
            + printed))
            << totals.toStdString();
        // The account comes from the row key of the cell that was clicked, and the months from the
        // period typed in SetUp. A breakdown of another row or period would show in the title.
        EXPECT_EQ(
            title, QStringLiteral("Lançamentos da conta %1 de janeiro de 2025 a março de 2025").arg(account));
        EXPECT_GT(rows, 0);
    }
}

} // namespace

} // namespace mc::test
