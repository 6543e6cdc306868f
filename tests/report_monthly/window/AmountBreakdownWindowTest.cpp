/*
 * Clicks through the monthly report window into its preview and opens the breakdown behind a
 * printed amount, checking that the breakdown's total reads the same as the amount on the page.
 * The fixture fixes the server clock, seeds the demo data and collects the exceptions that reach
 * the application's handler. Because the windows are modal, a test registers a callback with
 * onNextModal before the click that opens one, and nests the breakdown's callback inside the
 * preview's. Results leave the callbacks through captured locals and are compared once the outer
 * click has returned.
 */
#include "AmountBreakdownWindow.h"
#include "Application.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "NextModal.h"
#include "NumEdit.h"
#include "PdfTools.h"
#include "ProgressCanceller.h"
#include "ReportViewer.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "ShowProgressAtOnce.h"
#include "U_Preview.h"
#include "U_RelMovimentoContabilMensal.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace mc::test {

namespace {

// The server clock and the period typed into the form both come from this moment, so the report
// asked for is March 2025 whatever the day of the run.
const QDateTime kNow(QDate(2025, 3, 14), QTime(10, 30));

// The report window on the demo data, its preview and the breakdown of amounts opened in it.
class AmountBreakdownWindowTest : public EmbeddedFixture {
protected:
    // The clock is replaced before the demo data and the form exist, so anything in either that
    // asks the server for the time gets kNow. The current company is set before the form is shown,
    // because showing is what preselects it.
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        EmbeddedDatabase::setServerClock([] { return kNow; });
        QSqlDatabase db = connection();
        EmbeddedDatabase::seedDemoData(db);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The plain pointer has to be taken before the move: afterwards the application owns the
        // object and the local unique_ptr is empty.
        m_dialogs = dialogs.get();
        Application::instance().setDialogs(std::move(dialogs));
        // An exception raised inside an event handler would not reach the test body, so its text
        // is kept here and makes TearDown fail the test.
        Application::instance().setExceptionHandler(
            [this](QObject *, const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
        exec(QStringLiteral("select SET_EMPRESA(1)"));
        Application::instance().createForm(m_form);
        m_form->show();
        QApplication::processEvents();
        // Set after the window is shown, so that these values replace the period it starts with.
        m_form->NumEdit4->setValue(kNow.date().month());
        m_form->NumEdit3->setValue(kNow.date().year());
    }
    // The form goes first, while the handler and the clock it may still need are in place. The
    // handler captures this, so it must be reset before the fixture dies. The collected errors are
    // checked last, so a failure there leaves no cleanup undone.
    void TearDown() override
    {
        delete m_form;
        Application::instance().resetExceptionHandler();
        EmbeddedDatabase::setServerClock({});
        EmbeddedFixture::TearDown();
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
    }

    // The amount a cell prints with its side letter, as the breakdown's total shows it.
    static QString printedWithSide(const TF_Preview &preview, const DrillCell &cell)
    {
        // The viewer counts pages from 1 and the document from 0, hence the subtraction. cell.item
        // is an index into the items of that same page, so the cell must belong to the page being
        // shown.
        const ReportDocument &document = *preview.ppViewer1->document();
        const ReportPage &page = document.page(preview.ppViewer1->currentPage() - 1);
        const ReportPrimitive &amount = page.items()[cell.item];
        QString side;
        // The side letter is a text item of its own, found by position: on the amount's line,
        // starting close to its right edge. For an amount at x 10 with width 2 the edge is 12, and
        // a text starting between 11.9 and 12.5 qualifies.
        for (const ReportPrimitive &item : page.items()) {
            if (item.kind == PrimitiveKind::Text && std::abs(item.y - amount.y) < 0.05f
                && item.x > amount.x + amount.w - 0.1f && item.x < amount.x + amount.w + 0.5f)
                side = page.text(item).toString();
        }
        const QString text = page.text(amount).toString();
        // Another text that happens to stand there is ignored. With "D" beside it, "1.234,56"
        // becomes "1.234,56 D"; with no letter the amount is returned alone.
        return side == QStringLiteral("D") || side == QStringLiteral("C") ? text + u' ' + side : text;
    }
    // The first cell of the page whose amount is not zero.
    static int firstNonZeroCell(const TF_Preview &preview)
    {
        const auto &cells = preview.ppViewer1->drillCells().cells();
        const ReportPage &page = preview.ppViewer1->document()->page(preview.ppViewer1->currentPage() - 1);
        // The printed text is compared, not a number, so an amount counts as zero exactly when it
        // reads "0,00". Such cells are skipped to give the breakdown something to list.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (page.text(page.items()[cells[i].item]) != QStringLiteral("0,00"))
                return int(i);
        }
        // Callers must check for -1 before indexing with the result; the tests do so with
        // ASSERT_GE.
        return -1;
    }
    // Where a cell shows in the viewer, scrolled into view first.
    static QPoint centreOf(TF_Preview &preview, int cell)
    {
        // Selecting must come before viewportRect, whose answer depends on the scroll position. As
        // a side effect the cell is already selected when the click arrives.
        preview.ppViewer1->selectCell(cell);
        return preview.ppViewer1->viewportRect(
                                    preview.ppViewer1->drillCells().cells()[std::size_t(cell)].area)
            .center();
    }

    // Borrowed: the object belongs to the application. Tests use it to queue answers and to read
    // the messages shown.
    ScriptedDialogs *m_dialogs = nullptr;
    TF_RelMovimentoContabilMensal *m_form = nullptr;
    QStringList m_errors;
};

// The click on B_Visualiza stays inside the preview until its callback ends, and the double click
// there stays inside the breakdown in the same way. By the time the body compares anything both
// windows are done with, which is why every value needed is copied to a local.
TEST_F(AmountBreakdownWindowTest, DoubleClickOnAnAmountListsWhatMakesItUpAndExportsIt)
{
    bool previewSeen = false;
    bool breakdownSeen = false;
    QString expectedTotal;
    QString shownTotal;
    QString title;
    QString account;
    int rows = 0;
    QString firstDateText;
    QString sortedFirstDebit;
    const QString workbook = m_dir.filePath(QStringLiteral("detalhamento.xlsx"));
    const QString pdf = m_dir.filePath(QStringLiteral("detalhamento.pdf"));
    onNextModal<TF_Preview>(
        [&](TF_Preview &preview) {
            // The preview can be on screen before its report has run, and the cells are looked up
            // in the finished document. A failed ASSERT in here leaves just the callback, not the
            // test.
            ASSERT_TRUE(QTest::qWaitFor([&] { return preview.Executed(); }));
            const int cell = firstNonZeroCell(preview);
            ASSERT_GE(cell, 0);
            expectedTotal
                = printedWithSide(preview, preview.ppViewer1->drillCells().cells()[std::size_t(cell)]);
            // Registered from inside the preview's callback, so that it applies to the window
            // opened by the double click further down and not to the preview.
            onNextModal<AmountBreakdownWindow>(
                [&](AmountBreakdownWindow &window) {
                    // Lets pending paint and focus events run before the picture is taken and the
                    // focus is checked.
                    QApplication::processEvents();
                    EXPECT_TRUE(keepScreenshot(window.grab().toImage(), QStringLiteral("breakdown.png")));
                    shownTotal = window.breakdown().totalText();
                    title = window.L_Titulo->text();
                    account = window.breakdown().account();
                    rows = window.Grade->model()->rowCount();
                    // Read before the sorting below changes which line comes first.
                    firstDateText = window.Grade->model()->index(0, 0).data().toString();
                    EXPECT_TRUE(window.L_Totais->text().endsWith(QStringLiteral("Total: ") + shownTotal));
                    EXPECT_EQ(QApplication::focusWidget(), window.Grade) << "the grid takes the keys";

                    // Ctrl+O on the debit column sorts by amount, a second time the other way.
                    const int debit = window.Grade->model()->columnCount() - 2;
                    // The debit column is counted from the right so that it holds with or without
                    // the account column: index 5 of seven columns, 4 of six. The shortcut acts on
                    // the current column, so one of its cells is made current first.
                    window.Grade->setCurrentIndex(window.Grade->model()->index(0, debit));
                    QTest::keyClick(window.Grade, Qt::Key_O, Qt::ControlModifier);
                    EXPECT_EQ(window.Grade->horizontalHeader()->sortIndicatorSection(), debit);
                    EXPECT_EQ(window.Grade->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
                    QTest::keyClick(window.Grade, Qt::Key_O, Qt::ControlModifier);
                    EXPECT_EQ(window.Grade->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
                    // Taken after the second Ctrl+O, when the order is descending. The body
                    // requires it not to be blank, so a line without a debit must not come first.
                    sortedFirstDebit = window.Grade->model()->index(0, debit).data().toString();

                    // Each answer has to be queued before the click that asks for a file name, and
                    // each export uses up one.
                    m_dialogs->answerNextSaveFileName(workbook);
                    QTest::mouseClick(window.B_ExportarXlsx, Qt::LeftButton);
                    m_dialogs->answerNextSaveFileName(pdf);
                    EXPECT_EQ(window.B_ExportarPdf->shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));
                    QTest::mouseClick(window.B_ExportarPdf, Qt::LeftButton);
                },
                &breakdownSeen);
            QTest::mouseDClick(preview.ppViewer1->viewport(), Qt::LeftButton, {}, centreOf(preview, cell));
        },
        &previewSeen);
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    // These two checks must stop the test: if a callback had not run, both totals would be empty
    // strings and would compare equal.
    ASSERT_TRUE(previewSeen);
    ASSERT_TRUE(breakdownSeen) << "the double click opened the breakdown";
    EXPECT_EQ(shownTotal, expectedTotal) << "the breakdown adds up to the amount clicked";
    EXPECT_TRUE(title.startsWith(QStringLiteral("Lançamentos da conta "))) << title.toStdString();
    EXPECT_GT(rows, 0);
    // A date such as 14/03/2025 has ten characters; a two-digit year would give eight.
    EXPECT_EQ(firstDateText.size(), 10) << "dates as dd/mm/yyyy: " << firstDateText.toStdString();
    EXPECT_FALSE(sortedFirstDebit.isEmpty()) << "the largest debit first";

    // One message for each export, in the order of the clicks. An extra message box, such as an
    // error, would change the count.
    ASSERT_EQ(m_dialogs->messages().size(), 2);
    EXPECT_EQ(m_dialogs->messages().at(0).text, QStringLiteral("Planilha gravada em %1.").arg(workbook));
    EXPECT_EQ(m_dialogs->messages().at(1).text, QStringLiteral("PDF gravado em %1.").arg(pdf));

    // Reading the workbook back depends on the machine. A non-empty reason skips these checks and
    // is printed instead of failing the test.
    if (WorkbookReader::unavailableReason().isEmpty()) {
        const auto sheets = WorkbookReader::read(workbook);
        ASSERT_TRUE(sheets.has_value());
        const WorkbookSheet &sheet = sheets->front();
        EXPECT_EQ(sheet.name, QStringLiteral("Detalhamento"));
        EXPECT_EQ(sheet.cells.value(QStringLiteral("A1")).value.toString(), title);
        QStringList captions { QStringLiteral("Data"), QStringLiteral("Lançamento"), QStringLiteral("Filial"),
            QStringLiteral("Conta"), QStringLiteral("Histórico"), QStringLiteral("Débito"),
            QStringLiteral("Crédito") };
        // Lines of one account leave its column out.
        if (!account.isEmpty())
            captions.removeOne(QStringLiteral("Conta"));
        // The captions stand in row 3, from A3 up to G3 when all seven are present, and the lines
        // start in row 4.
        for (int column = 0; column < captions.size(); ++column)
            EXPECT_EQ(sheet.cells.value(QString(QChar(u'A' + column)) + u'3').value.toString(),
                captions.at(column));
        EXPECT_EQ(sheet.cells.value(QStringLiteral("A4")).type, QStringLiteral("d")) << "dates as dates";
        // The net total below the lines, as a number, under the debits.
        const QString totalCell
            = QStringLiteral("%1%2").arg(QChar(char16_t(u'A' + captions.size() - 2))).arg(4 + rows + 2);
        // With seven captions and 10 lines the column is 'A' + 5, which is F, and the row is 4 +
        // 10 + 2 = 16, while the lines fill rows 4 to 13. With six captions the column is E.
        ASSERT_TRUE(sheet.cells.contains(totalCell));
        EXPECT_EQ(sheet.cells.value(totalCell).type, QStringLiteral("n"));
        const double total = sheet.cells.value(totalCell).value.toDouble();
        // amountText is given whole ten-thousandths: 1234.56 becomes 12345600, and llround removes
        // the binary fraction error. The sign is dropped because the printed amount shows its side
        // by a letter, which section() cuts off by keeping the text before the space.
        EXPECT_EQ(AmountBreakdown::amountText(std::llround(std::abs(total) * 10000)),
            expectedTotal.section(u' ', 0, 0));
    } else {
        std::cout << "workbook not read back: " << WorkbookReader::unavailableReason().toStdString() << '\n';
    }
    if (pdftools::available()) {
        const QString text = pdftools::text(pdf, false);
        EXPECT_TRUE(text.contains(title)) << text.toStdString();
        // Unlike the workbook's number, the PDF total is text and must carry the side letter too.
        EXPECT_TRUE(text.contains(QStringLiteral("Total: ") + expectedTotal)) << text.toStdString();
        pdftools::renderPage(pdf, 1, m_dir.filePath(QStringLiteral("detalhamento")));
    }
}

TEST_F(AmountBreakdownWindowTest, ArrowKeysMoveTheSelectionAndEnterOpensIt)
{
    bool previewSeen = false;
    bool breakdownSeen = false;
    QString expectedTotal;
    QString shownTotal;
    // Kept outside the callback for the failure message, which is built after the preview has
    // closed.
    DrillKey movedTo;
    onNextModal<TF_Preview>(
        [&](TF_Preview &preview) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return preview.Executed(); }));
            ReportViewer &viewer = *preview.ppViewer1;
            const int first = firstNonZeroCell(preview);
            ASSERT_GE(first, 0);
            QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, centreOf(preview, first));
            EXPECT_EQ(viewer.selectedCell(), first);
            // Mouse events are sent to the viewport, but keys go to the viewer itself.
            QTest::keyClick(&viewer, Qt::Key_Down);
            // The expected cell comes from the viewer's own neighbour lookup rather than a fixed
            // index, so the test does not depend on how the demo report is laid out.
            const int below = viewer.drillCells().neighbour(first, DrillCells::Direction::Down);
            EXPECT_EQ(viewer.selectedCell(), below);
            QTest::keyClick(&viewer, Qt::Key_Right);
            QTest::keyClick(&viewer, Qt::Key_Left);
            EXPECT_EQ(viewer.selectedCell(), below) << "right then left comes back";
            const DrillCell &cell = viewer.drillCells().cells()[std::size_t(viewer.selectedCell())];
            movedTo = cell.key;
            expectedTotal = printedWithSide(preview, cell);
            onNextModal<AmountBreakdownWindow>(
                [&](AmountBreakdownWindow &window) { shownTotal = window.breakdown().totalText(); },
                &breakdownSeen);
            QTest::keyClick(&viewer, Qt::Key_Return);
        },
        &previewSeen);
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(previewSeen);
    ASSERT_TRUE(breakdownSeen) << "Enter on the selected amount opened it";
    EXPECT_EQ(shownTotal, expectedTotal) << movedTo.row.toStdString() << ' ' << movedTo.column.toStdString();
}

TEST_F(AmountBreakdownWindowTest, BalanceAmountsListTheDailyTotalsBeforeTheMonth)
{
    // Must be chosen before B_Visualiza is clicked, since the preview is made from the options as
    // they stand then.
    m_form->RdgTipoSaldo->setChecked(true);
    bool previewSeen = false;
    bool breakdownSeen = false;
    QString expectedTotal;
    QString shownTotal;
    QStringList captions;
    bool oneAccount = false;
    onNextModal<TF_Preview>(
        [&](TF_Preview &preview) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return preview.Executed(); }));
            const int cell = firstNonZeroCell(preview);
            ASSERT_GE(cell, 0);
            expectedTotal
                = printedWithSide(preview, preview.ppViewer1->drillCells().cells()[std::size_t(cell)]);
            onNextModal<AmountBreakdownWindow>(
                [&](AmountBreakdownWindow &window) {
                    shownTotal = window.breakdown().totalText();
                    for (int column = 0; column < window.Grade->model()->columnCount(); ++column)
                        captions << window.Grade->model()->headerData(column, Qt::Horizontal).toString();
                    oneAccount = !window.breakdown().account().isEmpty();
                },
                &breakdownSeen);
            QTest::mouseDClick(preview.ppViewer1->viewport(), Qt::LeftButton, {}, centreOf(preview, cell));
        },
        &previewSeen);
    QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(previewSeen);
    ASSERT_TRUE(breakdownSeen);
    EXPECT_EQ(shownTotal, expectedTotal);
    // Each line sums up a day, so there is no entry number or history column as there is for
    // movements. The account column again disappears when the breakdown has a single account.
    QStringList expected { QStringLiteral("Data"), QStringLiteral("Filial"), QStringLiteral("Conta"),
        QStringLiteral("Débito"), QStringLiteral("Crédito") };
    if (oneAccount)
        expected.removeOne(QStringLiteral("Conta"));
    EXPECT_EQ(captions, expected);
}

// Opening an amount shows the progress window (the lines read) with "Cancelar"; a cancel at the
// first line or later opens no breakdown, says nothing and leaves the preview where it was, and the
// same amount then opens as before.
TEST_F(AmountBreakdownWindowTest, CancellingTheLinesBeingReadLeavesThePreviewAsItWas)
{
    // The locals are declared inside the loop so that the second round starts with clear flags,
    // while the same report window serves both rounds.
    for (const char *phase : { "Lendo as linhas: linha 1", "Lendo as linhas: linha 100" }) {
        SCOPED_TRACE(phase);
        bool previewSeen = false;
        bool clicked = false;
        QStringList progressTexts;
        QStringList otherWindows;
        bool stillThere = false;
        bool breakdownSeen = false;
        QString expectedTotal;
        QString shownTotal;
        onNextModal<TF_Preview>(
            [&](TF_Preview &preview) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return preview.Executed(); }));
                const int cell = firstNonZeroCell(preview);
                ASSERT_GE(cell, 0);
                expectedTotal
                    = printedWithSide(preview, preview.ppViewer1->drillCells().cells()[std::size_t(cell)]);
                const QPoint where = centreOf(preview, cell);
                const int page = preview.ppViewer1->currentPage();
                {
                    // Both helpers must be gone before the amount is opened a second time, or that
                    // opening could be cancelled as well; the block ends their life. What the
                    // canceller saw is copied out before then.
                    const ShowProgressAtOnce atOnce;
                    ProgressCanceller canceller(QString::fromUtf8(phase));
                    QTest::mouseDClick(preview.ppViewer1->viewport(), Qt::LeftButton, {}, where);
                    clicked = canceller.clicked();
                    progressTexts = canceller.texts();
                    otherWindows = canceller.otherWindows();
                }
                // Checked before the second double click, because centreOf selects and scrolls to
                // the cell again and would hide a lost selection.
                stillThere = QApplication::activeModalWidget() == &preview && preview.isVisible()
                    && preview.ppViewer1->currentPage() == page && preview.ppViewer1->selectedCell() == cell;
                // Registered only after the cancelled attempt, which must not open a breakdown.
                onNextModal<AmountBreakdownWindow>(
                    [&](AmountBreakdownWindow &window) { shownTotal = window.breakdown().totalText(); },
                    &breakdownSeen);
                QTest::mouseDClick(
                    preview.ppViewer1->viewport(), Qt::LeftButton, {}, centreOf(preview, cell));
            },
            &previewSeen);
        QTest::mouseClick(m_form->B_Visualiza, Qt::LeftButton);
        ASSERT_TRUE(previewSeen);
        // Proves that the cancel was really pressed in this phase; the progress texts seen help to
        // tell why when it was not.
        EXPECT_TRUE(clicked) << progressTexts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(otherWindows.isEmpty()) << "opened: " << otherWindows.join(u' ').toStdString();
        EXPECT_TRUE(stillThere) << "the preview is where it was";
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        EXPECT_TRUE(breakdownSeen) << "the amount opens again";
        EXPECT_EQ(shownTotal, expectedTotal);
    }
}

} // namespace

} // namespace mc::test
