// The drill-down window on a ledger of more than a thousand lines: its columns at the size it opens
// with, its counts, and its exports (the overwrite question, progress and "Cancelar", what the
// workbook and the PDF hold).
#include "AmountBreakdownWindow.h"
#include "Application.h"
#include "EmbeddedFixture.h"
#include "LedgerData.h"
#include "PdfTools.h"
#include "ProgressCanceller.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "ShowProgressAtOnce.h"
#include "SilentAbort.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <iostream>
#include <memory>

namespace mc::test {

namespace {

// Entries in June 2024, each a debit of an asset account against the suppliers' account.
constexpr int kEntries = 1234;
// Each entry's history is this text followed by the entry's identifier.
const QString kHistory = QStringLiteral("Pagamento ao fornecedor de materiais de escritório, limpeza e "
                                        "manutenção predial, nota fiscal");

LedgerData ledger()
{
    LedgerData data;
    data.companies = { { 1, QStringLiteral("Comercial Matriz Ltda"), QStringLiteral("11222333000181"),
        QStringLiteral("123.456.789") } };
    data.accounts = {
        { 100, 1, QStringLiteral("1"), 1, QStringLiteral("Ativo") },
        { 110, 1, QStringLiteral("1.1"), 11, QStringLiteral("Caixa geral da matriz") },
        { 120, 1, QStringLiteral("1.2"), 12, QStringLiteral("Bancos conta movimento") },
        { 200, 1, QStringLiteral("2"), 2, QStringLiteral("Passivo") },
        { 210, 1, QStringLiteral("2.1"), 21, QStringLiteral("Fornecedores nacionais diversos") },
    };
    for (int i = 1; i <= kEntries; ++i) {
        const std::int64_t cents = 100000 + i * 137;
        data.entries.push_back({ i, QDate(2024, 6, 1 + i % 30), 1, 1,
            { LedgerData::Line { i % 10 == 0 ? 120 : 110, 'D', cents, std::nullopt },
                LedgerData::Line { 210, 'C', cents, std::nullopt } } });
    }
    return data;
}

AmountBreakdownKey keyOf(const QString &account)
{
    AmountBreakdownKey key;
    key.company = 1;
    key.branchIds = { 0 };
    key.account = account;
    key.first = QDate(2024, 6, 1);
    key.last = QDate(2024, 6, 30);
    return key;
}

class AmountBreakdownWindowTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        exec(QStringLiteral("BEGIN"));
        for (const QString &statement : ledger().insertStatements())
            exec(statement);
        exec(QStringLiteral("UPDATE LANCAMENTO_CONTABIL SET HISTORICO = '%1 ' || ID_LANCAMENTO_CONTABIL")
                 .arg(kHistory));
        // Books number their entries as they like: plain numbers, and texts a number would spoil.
        exec(QStringLiteral(
            "UPDATE LANCAMENTO_CONTABIL SET NUMERO = '000123' WHERE ID_LANCAMENTO_CONTABIL = 1"));
        exec(
            QStringLiteral("UPDATE LANCAMENTO_CONTABIL SET NUMERO = 'L-7' WHERE ID_LANCAMENTO_CONTABIL = 2"));
        exec(QStringLiteral(
            "UPDATE LANCAMENTO_CONTABIL SET NUMERO = '4500' WHERE ID_LANCAMENTO_CONTABIL = 3"));
        exec(QStringLiteral("COMMIT"));
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        Application::instance().setDialogs(std::move(dialogs));
        Application::instance().setExceptionHandler(
            [this](QObject *, const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
    }
    void TearDown() override
    {
        m_window.reset();
        Application::instance().resetExceptionHandler();
        EmbeddedFixture::TearDown();
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
    }

    // The window of an account's lines, shown at the size it opens with.
    AmountBreakdownWindow &open(const QString &account)
    {
        m_window = std::make_unique<AmountBreakdownWindow>(AmountBreakdown::read(keyOf(account)));
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    static QByteArray bytesOf(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<AmountBreakdownWindow> m_window;
    QStringList m_errors;
};

// The amounts, dates and numbers show whole and the last column ("Crédito") ends inside the grid,
// whether the lines are of one account (its column left out, the account above the grid) or of
// several.
TEST_F(AmountBreakdownWindowTest, ColumnsFitTheWindowAtTheSizeItOpensWith)
{
    struct Case {
        const char *name;
        const char *account;
        bool accountColumn;
        const char *accountLine;
    };
    const Case cases[] = {
        { "one account", "2.1", false, "Conta: 2.1 - Fornecedores nacionais diversos" },
        { "a group of accounts", "1", true, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AmountBreakdownWindow &window = open(QString::fromUtf8(c.account));
        QTableView &grid = *window.Grade;
        QStringList captions;
        for (int column = 0; column < grid.model()->columnCount(); ++column)
            captions << grid.model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(captions.contains(QStringLiteral("Conta")), c.accountColumn)
            << captions.join(u' ').toStdString();
        EXPECT_EQ(captions.last(), QStringLiteral("Crédito"));
        EXPECT_EQ(window.L_Conta->isVisible(), !c.accountColumn);
        if (!c.accountColumn)
            EXPECT_EQ(window.L_Conta->text(), QString::fromUtf8(c.accountLine));

        const int last = grid.model()->columnCount() - 1;
        EXPECT_LE(grid.columnViewportPosition(last) + grid.columnWidth(last), grid.viewport()->width())
            << "the credit column ends inside the grid";
        EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
        const auto &columns = window.breakdown().columns();
        for (int column = 0; column <= last; ++column) {
            SCOPED_TRACE(captions.at(column).toStdString());
            EXPECT_GE(grid.columnWidth(column), grid.horizontalHeader()->sectionSizeHint(column));
            if (columns[std::size_t(column)].kind == AmountBreakdown::ColumnKind::Text)
                continue;
            int widest = 0;
            for (int row = 0; row < 200; ++row)
                widest = std::max(widest, grid.sizeHintForIndex(grid.model()->index(row, column)).width());
            EXPECT_GE(grid.columnWidth(column), widest) << "shown whole";
        }
        EXPECT_TRUE(keepScreenshot(window.grab().toImage(),
            QStringLiteral("drilldown-%1.png")
                .arg(c.accountColumn ? QStringLiteral("group") : QStringLiteral("account"))));
    }
}

// Counts carry the thousands separator in the window and in the PDF; the workbook keeps entry
// numbers as numbers where they are plain numbers and the net total with D or C.
TEST_F(AmountBreakdownWindowTest, CountsWorkbookAndPdfReadAsThePageDoes)
{
    AmountBreakdownWindow &window = open(QStringLiteral("2.1"));
    const QString totals = window.L_Totais->text();
    EXPECT_TRUE(totals.startsWith(QStringLiteral("1.234 linha(s)   "))) << totals.toStdString();
    EXPECT_TRUE(totals.endsWith(QStringLiteral(" C"))) << "the suppliers' account is credited";

    const QString workbook = file(QStringLiteral("detalhamento.xlsx"));
    const QString pdf = file(QStringLiteral("detalhamento.pdf"));
    m_dialogs->answerNextSaveFileName(workbook);
    QTest::mouseClick(window.B_ExportarXlsx, Qt::LeftButton);
    m_dialogs->answerNextSaveFileName(pdf);
    QTest::mouseClick(window.B_ExportarPdf, Qt::LeftButton);
    ASSERT_EQ(m_dialogs->messages().size(), 2);

    if (WorkbookReader::unavailableReason().isEmpty()) {
        const auto sheets = WorkbookReader::read(workbook);
        ASSERT_TRUE(sheets.has_value());
        const WorkbookSheet &sheet = sheets->front();
        EXPECT_EQ(sheet.cells.value(QStringLiteral("A2")).value.toString(),
            QStringLiteral("Conta: 2.1 - Fornecedores nacionais diversos"));
        EXPECT_EQ(sheet.cells.value(QStringLiteral("B3")).value.toString(), QStringLiteral("Lançamento"));
        // Entry 1 is numbered "000123", entry 2 "L-7", entry 3 "4500", the others by their identifier.
        QHash<QString, QVariant> numbers;
        int numeric = 0;
        for (int row = 4; row < 4 + kEntries; ++row) {
            const WorkbookCell cell = sheet.cells.value(QStringLiteral("B%1").arg(row));
            numeric += cell.type == QStringLiteral("n") ? 1 : 0;
            numbers.insert(cell.type + u':' + cell.value.toString(), cell.value);
        }
        EXPECT_EQ(numeric, kEntries - 2);
        EXPECT_TRUE(numbers.contains(QStringLiteral("s:000123")));
        EXPECT_TRUE(numbers.contains(QStringLiteral("s:L-7")));
        EXPECT_TRUE(numbers.contains(QStringLiteral("n:4500")));
        EXPECT_TRUE(numbers.contains(QStringLiteral("n:1234")));
        // Under the debits: the account's column is left out, so column E.
        const QString total = QStringLiteral("E%1").arg(4 + kEntries + 2);
        ASSERT_TRUE(sheet.cells.contains(total));
        EXPECT_EQ(sheet.cells.value(total).type, QStringLiteral("n"));
        EXPECT_LT(sheet.cells.value(total).value.toDouble(), 0);
        EXPECT_EQ(
            sheet.cells.value(total).numberFormat, QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00"));
    } else {
        std::cout << "workbook not read back: " << WorkbookReader::unavailableReason().toStdString() << '\n';
    }

    if (pdftools::available()) {
        const QString text = pdftools::text(pdf, false);
        EXPECT_TRUE(text.contains(QStringLiteral("1.234 linha(s)"))) << "the summary line";
        EXPECT_TRUE(text.contains(QStringLiteral("Conta: 2.1 - Fornecedores nacionais diversos")));
        pdftools::renderPage(pdf, 1, file(QStringLiteral("detalhamento")));
    }
}

// The PDF wraps long texts at word boundaries instead of cutting them, and no two headings run
// together.
TEST_F(AmountBreakdownWindowTest, PdfWrapsTextsWholeAndKeepsHeadingsApart)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler-utils not installed";
    AmountBreakdownWindow &window = open(QStringLiteral("1"));
    const QString pdf = file(QStringLiteral("grupo.pdf"));
    m_dialogs->answerNextSaveFileName(pdf);
    QTest::mouseClick(window.B_ExportarPdf, Qt::LeftButton);

    QStringList firstPage;
    for (const pdftools::Word &word : pdftools::words(pdf)) {
        if (word.page == 1)
            firstPage << word.text;
    }
    for (const QString heading : { QStringLiteral("Data"), QStringLiteral("Lançamento"),
             QStringLiteral("Filial"), QStringLiteral("Conta"), QStringLiteral("Histórico"),
             QStringLiteral("Débito"), QStringLiteral("Crédito") })
        EXPECT_TRUE(firstPage.contains(heading)) << heading.toStdString() << " stands as a word of its own";
    // Every word of the history and of the account's name prints whole.
    const QStringList expected
        = QString(kHistory + QStringLiteral(" Bancos conta movimento")).split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : expected)
        EXPECT_TRUE(firstPage.contains(word)) << word.toStdString();
}

// An existing file is replaced only when the user says so; "No" leaves it as it was and says
// nothing more.
TEST_F(AmountBreakdownWindowTest, ExportsAskBeforeReplacingAFile)
{
    struct Case {
        const char *name;
        bool workbook;
        Dialogs::Button answer;
    };
    const Case cases[] = {
        { "workbook, no", true, Dialogs::No },
        { "workbook, yes", true, Dialogs::Yes },
        { "pdf, no", false, Dialogs::No },
        { "pdf, yes", false, Dialogs::Yes },
    };
    AmountBreakdownWindow &window = open(QStringLiteral("2.1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs->clear();
        const QString target = file(QStringLiteral("existente.%1").arg(c.workbook ? "xlsx" : "pdf"));
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("conteúdo anterior");
        }
        m_dialogs->answerNextSaveFileName(target);
        m_dialogs->answerNextMessage(c.answer);
        QTest::mouseClick(c.workbook ? window.B_ExportarXlsx : window.B_ExportarPdf, Qt::LeftButton);
        ASSERT_GE(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages().at(0).text,
            QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"));
        EXPECT_EQ(m_dialogs->messages().at(0).buttons, Dialogs::Yes | Dialogs::No);
        if (c.answer == Dialogs::No) {
            EXPECT_EQ(bytesOf(target), QByteArray("conteúdo anterior"));
            EXPECT_EQ(m_dialogs->messages().size(), 1) << "nothing written, nothing said";
        } else {
            EXPECT_TRUE(bytesOf(target).startsWith(c.workbook ? QByteArray("PK") : QByteArray("%PDF")));
            EXPECT_EQ(m_dialogs->messages().size(), 2);
        }
    }
}

// "Cancelar" while an export writes leaves an existing file as it was, says nothing and leaves
// the window as it was; the same export then goes through.
TEST_F(AmountBreakdownWindowTest, CancelledExportKeepsTheOldFile)
{
    struct Case {
        const char *name;
        bool workbook;
        const char *phase;
    };
    const Case cases[] = {
        { "workbook", true, "Gravando a planilha: linha" },
        { "pdf", false, "Gravando o PDF: página" },
    };
    AmountBreakdownWindow &window = open(QStringLiteral("1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs->clear();
        const QString target = file(QStringLiteral("cancelado.%1").arg(c.workbook ? "xlsx" : "pdf"));
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("conteúdo anterior");
        }
        const int rows = window.Grade->model()->rowCount();
        const QString totals = window.L_Totais->text();
        QPushButton *button = c.workbook ? window.B_ExportarXlsx : window.B_ExportarPdf;
        {
            const ShowProgressAtOnce atOnce;
            ProgressCanceller canceller(QString::fromUtf8(c.phase));
            m_dialogs->answerNextSaveFileName(target);
            m_dialogs->answerNextMessage(Dialogs::Yes);
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_TRUE(canceller.clicked()) << canceller.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(canceller.otherWindows().isEmpty());
        }
        EXPECT_EQ(bytesOf(target), QByteArray("conteúdo anterior"));
        EXPECT_EQ(m_dialogs->messages().size(), 1) << "only the question, no success";
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.Grade->model()->rowCount(), rows);
        EXPECT_EQ(window.L_Totais->text(), totals);

        m_dialogs->answerNextSaveFileName(target);
        m_dialogs->answerNextMessage(Dialogs::Yes);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(bytesOf(target).startsWith(c.workbook ? QByteArray("PK") : QByteArray("%PDF")));
    }
}

// Reading the lines shows the progress window; "Cancelar" at the first line read or later ends the
// opening quietly, before any window shows. (A cancel while the statement runs is the report run's
// own, through the same progress window.)
TEST_F(AmountBreakdownWindowTest, CancelledReadOpensNoWindow)
{
    for (const char *phase : { "Lendo as linhas: linha 1", "Lendo as linhas: linha 1000" }) {
        SCOPED_TRACE(phase);
        const ShowProgressAtOnce atOnce;
        ProgressCanceller canceller(QString::fromUtf8(phase));
        EXPECT_THROW(AmountBreakdownWindow::open(keyOf(QStringLiteral("1")), nullptr), SilentAbort);
        EXPECT_TRUE(canceller.clicked()) << canceller.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(canceller.otherWindows().isEmpty());
        for (QWidget *window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible() && qobject_cast<AmountBreakdownWindow *>(window));
    }
}

} // namespace

} // namespace mc::test
