/*
 * Drives a real export dialog through its widgets and checks the files, messages and focus that
 * result. A common fixture gives the dialog a query and a small report, and save() fills in the
 * path and format and clicks the button. Message and file-dialog answers are queued on dialogs
 * before the click that needs them. One test opens the dialog through the print form instead, and
 * works it from a timer while it is modal.
 */
#include "Application.h"
#include "ExportFixture.h"
#include "PdfText.h"
#include "SmallReport.h"
#include "U_RelatorioExportar.h"
#include "WorkbookReader.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mc;

namespace {

const QString kNoPath
    = QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

// A toolbar shows or hides a widget through the action that wraps it, so the action is asked. A
// button with no action on the bar counts as not shown.
bool shownOnToolBar(const TF_RelatorioExportar &dialog, QWidget *button)
{
    for (QAction *action : dialog.ToolBar1->actions()) {
        if (dialog.ToolBar1->widgetForAction(action) == button)
            return action->isVisible();
    }
    return false;
}

class RelatorioExportarTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        query = rows();
        Application::instance().createForm(dialog);
        // The dialog gets bare pointers; the fixture keeps owning the query and the report, so
        // both must outlive it.
        dialog->Q_Registro = query.get();
        dialog->ppRelatorio = small.report.get();
        dialog->show();
        dialog->activateWindow();
        // Keyboard focus is reported only in an active window, so the focus checks depend on this
        // wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    void TearDown() override
    {
        // Deleted while the query and report it points to still exist. A test that has already
        // deleted it leaves null here, which delete ignores.
        delete dialog;
        ExportFixture::TearDown();
    }

    // Types path and format, then clicks "&Salvar".
    void save(const QString &path, const QString &format)
    {
        dialog->caminho->setText(path);
        // The text is set as if typed, so it may match none of the listed formats.
        dialog->cxComboFormaExportar->setEditText(format);
        dialog->B_Localiza->click();
    }

    std::unique_ptr<Query> query;
    SmallReport small { 1 };
    TF_RelatorioExportar *dialog = nullptr;
};

TEST_F(RelatorioExportarTest, ShowsTheFormatsAndTheSaveButtonStartingWithExcel)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Exportar"));
    EXPECT_EQ(dialog->B_Localiza->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(dialog->B_Localiza->toolTip(), QStringLiteral("Salvar"));
    EXPECT_TRUE(shownOnToolBar(*dialog, dialog->B_Localiza));
    EXPECT_TRUE(shownOnToolBar(*dialog, dialog->B_Sair));
    EXPECT_FALSE(shownOnToolBar(*dialog, dialog->b_detalhe));
    EXPECT_FALSE(shownOnToolBar(*dialog, dialog->b_imprime));
    ASSERT_EQ(dialog->cxComboFormaExportar->count(), 2);
    EXPECT_EQ(dialog->cxComboFormaExportar->itemText(0), QStringLiteral("Excel"));
    EXPECT_EQ(dialog->cxComboFormaExportar->itemText(1), QStringLiteral("PDF"));
    EXPECT_EQ(dialog->formatIndex(), 0);
    EXPECT_EQ(dialog->Label1->text(), QStringLiteral("Formato"));
    EXPECT_EQ(dialog->Label11->text(), QStringLiteral("Caminho"));
    // Stops the test here on null, since the next line dereferences the pointer.
    ASSERT_NE(dialog->F_Print_Form5, nullptr);
    EXPECT_FALSE(dialog->F_Print_Form5->isVisible()) << "the print form is never shown";
}

TEST_F(RelatorioExportarTest, TheHiddenPrintFormLivesAsLongAsTheDialog)
{
    // QPointer turns null by itself when its object is destroyed, so it can show that the form
    // went with the dialog.
    const QPointer<TF_Print_Form5> hidden = dialog->F_Print_Form5;
    ASSERT_FALSE(hidden.isNull());
    delete dialog;
    dialog = nullptr;
    EXPECT_TRUE(hidden.isNull());
}

TEST_F(RelatorioExportarTest, EmptyPathIsRefusedAndTheFocusGoesToThePath)
{
    // The focus starts elsewhere, so finding it on the path afterwards proves that the refusal
    // moved it.
    dialog->cxComboFormaExportar->setFocus();
    save(QString(), QStringLiteral("Excel"));
    EXPECT_EQ(messageTexts(), QStringList { kNoPath });
    EXPECT_EQ(dialogs->messages().at(0).icon, Dialogs::Icon::Information);
    EXPECT_TRUE(dialog->caminho->hasFocus());
    EXPECT_TRUE(outputEntries().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(RelatorioExportarTest, ExcelUsesThePathAsTypedAndTheDialogStaysOpen)
{
    dialogs->answerNextMessage(Dialogs::No);
    save(output(QStringLiteral("planilha")), QStringLiteral("Excel"));
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("planilha") });
    EXPECT_TRUE(dialog->isVisible());
    // Only the look into the cells needs the reader; the file name without an extension is checked
    // either way.
    if (WorkbookReader::unavailableReason().isEmpty()) {
        const auto sheets = WorkbookReader::read(output(QStringLiteral("planilha")));
        ASSERT_TRUE(sheets);
        EXPECT_EQ(
            sheets->at(0).cells.value(QStringLiteral("A2")).value.toString(), QStringLiteral("Conta A"));
    }
}

TEST_F(RelatorioExportarTest, RepeatedSpreadsheetExportsFromOneDialogGatherWorksheets)
{
    if (!WorkbookReader::unavailableReason().isEmpty())
        GTEST_SKIP() << WorkbookReader::unavailableReason().toStdString();
    for (int run = 0; run < 2; ++run) {
        dialogs->answerNextMessage(Dialogs::No);
        save(output(QStringLiteral("p.xlsx")), QStringLiteral("Excel"));
    }
    const auto sheets = WorkbookReader::read(output(QStringLiteral("p.xlsx")));
    ASSERT_TRUE(sheets);
    // One export leaves two worksheets and a further one from the same form adds another, so two
    // runs give three.
    EXPECT_EQ(sheets->size(), 3);
}

struct PdfPathCase {
    const char *name;
    const char *format; // what the format box shows
    const char *typed;
    const char *written;
};

class RelatorioExportarPdf : public RelatorioExportarTest,
                             public ::testing::WithParamInterface<PdfPathCase> { };

// The suffix is added without looking at the ending, so relatorio.pdf becomes relatorio.pdf.pdf. A
// format text that is no list item, such as Planilha or nothing at all, also takes the PDF route.
TEST_P(RelatorioExportarPdf, AppendsPdfToThePathWhateverItEndsWith)
{
    const PdfPathCase &c = GetParam();
    save(output(QString::fromUtf8(c.typed)), QString::fromUtf8(c.format));
    EXPECT_EQ(outputEntries(), QStringList { QString::fromUtf8(c.written) });
    EXPECT_EQ(messageTexts(), QStringList { QStringLiteral("Relatório exportado com sucesso") });
    if (PdfText::unavailableReason().isEmpty()) {
        EXPECT_TRUE(PdfText::read(output(QString::fromUtf8(c.written)))
                        .contains(QStringLiteral("Relatório de teste")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RelatorioExportarPdf,
    ::testing::Values(PdfPathCase { "NoExtension", "PDF", "relatorio", "relatorio.pdf" },
        PdfPathCase { "AlreadyPdf", "PDF", "relatorio.pdf", "relatorio.pdf.pdf" },
        PdfPathCase { "SpreadsheetExtension", "PDF", "relatorio.xlsx", "relatorio.xlsx.pdf" },
        PdfPathCase { "TypedOverFormatIsNoItemAndExportsPdf", "Planilha", "r", "r.pdf" },
        PdfPathCase { "ClearedFormatExportsPdf", "", "r", "r.pdf" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RelatorioExportarTest, SaveDialogAddsTheSpreadsheetExtensionAndPdfGoesAfterIt)
{
    dialogs->answerNextSaveFileName(output(QStringLiteral("escolhido")));
    dialog->b_arquivo->click();
    // The extension enters the path box at once, while Excel is still the format, so the later
    // switch to PDF yields escolhido.xlsx.pdf.
    EXPECT_EQ(dialog->caminho->text(), output(QStringLiteral("escolhido.xlsx")));
    dialog->cxComboFormaExportar->setCurrentIndex(1);
    dialog->B_Localiza->click();
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("escolhido.xlsx.pdf") });
}

TEST_F(RelatorioExportarTest, SaveDialogKeepsAChosenExtensionAndCancellingKeepsTheFirstChoice)
{
    dialogs->answerNextSaveFileName(output(QStringLiteral("dados.csv")));
    dialog->b_arquivo->click();
    EXPECT_EQ(dialog->caminho->text(), output(QStringLiteral("dados.csv")));
    dialog->b_arquivo->click(); // the scripted dialog is cancelled this time
    EXPECT_EQ(dialog->caminho->text(), output(QStringLiteral("dados.csv")));
}

TEST_F(RelatorioExportarTest, APathOfBlanksIsNotEmptyAndIsPassedOn)
{
    const QString previous = QDir::currentPath();
    // The blank path is relative, so the working directory decides where the file lands.
    ASSERT_TRUE(QDir::setCurrent(m_output.path()));
    dialogs->answerNextMessage(Dialogs::No);
    save(QStringLiteral("   "), QStringLiteral("Excel"));
    // Put back before the checks, whatever their outcome, because the directory belongs to the
    // whole process.
    QDir::setCurrent(previous);
    EXPECT_FALSE(messageTexts().contains(kNoPath));
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("   ") });
}

TEST_F(RelatorioExportarTest, ExportarRelatorioShowsTheDialogModallyAndReleasesIt)
{
    auto otherRows = rows();
    SmallReport report(1);
    QPointer<TF_RelatorioExportar> shown;
    bool handedOver = false;
    // exportar_relatorio returns only after the dialog closes, so the steps are queued first and
    // run from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<TF_RelatorioExportar *>(QApplication::activeModalWidget());
        if (!shown) {
            ADD_FAILURE() << "no modal export dialog";
            // An export dialog that is visible but not modal is rejected, so that the call below
            // can return instead of hanging the test.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<TF_RelatorioExportar *>(w); d && d->isVisible())
                    d->reject();
            }
            return;
        }
        handedOver = shown->Q_Registro == otherRows.get() && shown->ppRelatorio == report.report.get()
            && shown->NumeroTotalColunas == 3;
        EXPECT_EQ(shown->formatIndex(), 0) << "the first format is selected when shown";
        dialogs->answerNextMessage(Dialogs::No);
        shown->caminho->setText(output(QStringLiteral("modal.xlsx")));
        shown->B_Localiza->click();
        shown->B_Sair->click();
    });
    form->exportar_relatorio(*otherRows, *report.report, 3);
    EXPECT_TRUE(handedOver);
    // A dialog that was never found would leave this null too; the check of handedOver above rules
    // that out.
    EXPECT_TRUE(shown.isNull()) << "the dialog is released when closed";
    EXPECT_TRUE(QFileInfo(output(QStringLiteral("modal.xlsx"))).isFile());
}

} // namespace
