// Exporting from the preview of each report, through the real windows, against the runner.
#include "AtomicFile.h"
#include "PdfTools.h"
#include "PreviewExportTypes.h"
#include "PreviewFixture.h"
#include "ProgressWindow.h"
#include "ReportViewer.h"
#include "ScriptedDialogs.h"
#include "ShowProgressAtOnce.h"
#include "U_Preview.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace mc::test {

namespace {

using FileType = PreviewExportTypes::FileType;

// A file that cannot be opened reads as empty bytes, so callers that need real content also check
// that the file exists, its line count or its size.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stands in for an earlier export: six known bytes that no real report would equal, so a test can
// tell whether the file was replaced.
void writeOld(const QString &fileName)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("antigo");
}

// The PDF's text without the moment it was made, which differs between two runs.
QString timelessText(const QString &pdf)
{
    // Removes each date and time in the text, not just the print moment: "14/03/2025 10:30:05"
    // leaves only the space between them. Two texts that differ in nothing but such values
    // therefore compare equal.
    static const QRegularExpression moment(QStringLiteral("\\d{2}/\\d{2}/\\d{4}|\\d{1,2}:\\d{2}(:\\d{2})?"));
    return pdftools::text(pdf).replace(moment, QString());
}

// Compares two workbooks sheet by sheet and cell by cell. A skip or a failed ASSERT in here
// returns from this helper only, so the caller goes on with its next statement.
void expectSameWorkbook(const QString &exported, const QString &expected)
{
    if (!WorkbookReader::unavailableReason().isEmpty())
        GTEST_SKIP() << WorkbookReader::unavailableReason().toStdString();
    const auto ours = WorkbookReader::read(exported);
    const auto theirs = WorkbookReader::read(expected);
    // Both reads must have given a result before either is dereferenced below.
    ASSERT_TRUE(ours && theirs);
    ASSERT_EQ(ours->size(), theirs->size());
    for (qsizetype i = 0; i < ours->size(); ++i) {
        const WorkbookSheet &a = ours->at(i);
        const WorkbookSheet &b = theirs->at(i);
        EXPECT_EQ(a.name, b.name);
        // A lower bound, so that two nearly empty sheets do not pass for equal ones.
        EXPECT_GT(a.cells.size(), 10);
        // The loop below walks the expected cells only; comparing the counts is what reveals an
        // extra cell in the exported sheet.
        EXPECT_EQ(a.cells.size(), b.cells.size());
        for (auto cell = b.cells.cbegin(); cell != b.cells.cend(); ++cell) {
            // For a key the exported sheet lacks, value() gives a default cell, so the comparison
            // goes on and the message names the cell.
            const WorkbookCell mine = a.cells.value(cell.key());
            EXPECT_EQ(mine.type, cell->type) << cell.key().toStdString();
            EXPECT_EQ(mine.value, cell->value) << cell.key().toStdString();
            EXPECT_EQ(mine.numberFormat, cell->numberFormat) << cell.key().toStdString();
        }
        EXPECT_FALSE(a.rowLevels.isEmpty()) << "the workbook keeps the tree";
        EXPECT_EQ(a.rowLevels, b.rowLevels);
        EXPECT_EQ(a.frozenAt, b.frozenAt);
        EXPECT_EQ(a.autoFilter, b.autoFilter);
    }
}

// One report and file type to export. The name becomes the suffix of the test name, so it must be
// unique within a suite and hold only letters, digits or underscores. The extension has no dot,
// and runRunner() also turns it into the runner's option, as in "pdf" to "--pdf".
struct ExportCase {
    const char *name;
    ReportKind report;
    FileType type;
    const char *extension;
};

class PreviewExportTest : public PreviewFixture, public ::testing::WithParamInterface<ExportCase> { };

// The file type chosen in the save dialog, a name typed without extension: the file the preview
// writes is the runner's for the same options, and the user is offered to open it.
TEST_P(PreviewExportTest, GivesTheRunnersFile)
{
    const ExportCase &c = GetParam();
    openWindow(c.report);
    // For the PDF case the name typed is "visualizacao" and the file expected is
    // "visualizacao.pdf": the chosen filter has to supply the extension.
    const QString typed = m_dir.filePath(QStringLiteral("visualizacao"));
    const QString exported = typed + u'.' + QString::fromLatin1(c.extension);
    int pages = 0;
    QStringList types;
    ASSERT_TRUE(inPreview([&](TF_Preview &preview) {
        pages = preview.ppViewer1->pageCount();
        // The answers are queued before the click because the dialogs are asked while the click is
        // still being handled. The Yes answers the offer to open the finished file.
        m_dialogs->answerNextSaveFileName(typed, PreviewExportTypes::typeFilter(c.type));
        m_dialogs->answerNextMessage(Dialogs::Yes);
        QTest::mouseClick(preview.B_Exportar, Qt::LeftButton);
        // Filters come as one string joined by ";;". If no save dialog was recorded, value(0) is
        // an empty string that splits into one part, so the count of 3 below fails without an
        // index error.
        types = m_dialogs->saveFilters().value(0).split(QStringLiteral(";;"));
    }));
    EXPECT_EQ(types.size(), 3) << "PDF, the workbook and CSV";
    ASSERT_TRUE(QFileInfo::exists(exported));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages().at(0).text.startsWith(QStringLiteral("Exportação concluída!")));
    EXPECT_EQ(m_launcher.opened, QStringList { exported }) << "Yes opens the file";

    // Another base name keeps the runner's file from overwriting the exported one in the same
    // folder.
    const QString expected = m_dir.filePath(QStringLiteral("executor.") + QString::fromLatin1(c.extension));
    runRunner(expected);
    switch (c.type) {
    case FileType::Csv:
        // Needed because contents() gives empty bytes for an unreadable file, and two empty
        // results would be equal.
        EXPECT_GT(contents(exported).count('\n'), 5);
        EXPECT_EQ(contents(exported), contents(expected)) << "byte for byte";
        break;
    case FileType::Pdf:
        // Skips only the comparison of the PDFs: the export, its messages and the runner's exit
        // code have been checked by now.
        if (!pdftools::available())
            GTEST_SKIP() << "poppler's tools are missing";
        // Compared with the count taken inside the preview, since the preview is closed by the
        // time this runs.
        EXPECT_EQ(pdftools::pageCount(exported), pages) << "the pages shown";
        EXPECT_EQ(pdftools::pageCount(exported), pdftools::pageCount(expected));
        EXPECT_EQ(timelessText(exported), timelessText(expected));
        break;
    case FileType::Workbook:
        expectSameWorkbook(exported, expected);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(ReportsAndTypes, PreviewExportTest,
    ::testing::Values(ExportCase { "MonthlyPdf", ReportKind::Monthly, FileType::Pdf, "pdf" },
        ExportCase { "MonthlyWorkbook", ReportKind::Monthly, FileType::Workbook, "xlsx" },
        ExportCase { "MonthlyCsv", ReportKind::Monthly, FileType::Csv, "csv" },
        ExportCase { "TrialBalancePdf", ReportKind::TrialBalance, FileType::Pdf, "pdf" },
        ExportCase { "TrialBalanceWorkbook", ReportKind::TrialBalance, FileType::Workbook, "xlsx" },
        ExportCase { "TrialBalanceCsv", ReportKind::TrialBalance, FileType::Csv, "csv" }),
    [](const auto &info) { return std::string(info.param.name); });

// A class of its own, so that these slower questions can be instantiated with fewer cases than the
// comparison with the runner.
class PreviewExportQuestionsTest : public PreviewFixture,
                                   public ::testing::WithParamInterface<ExportCase> { };

// A file of that name is replaced only when the user says so; No leaves it and asks nothing more.
TEST_P(PreviewExportQuestionsTest, AnExistingFileIsReplacedOnlyOnYes)
{
    const ExportCase &c = GetParam();
    openWindow(c.report);
    const QString target = m_dir.filePath(QStringLiteral("existente.") + QString::fromLatin1(c.extension));
    writeOld(target);
    ASSERT_TRUE(inPreview([&](TF_Preview &preview) {
        // The name's extension chooses the type, whatever type the dialog shows.
        m_dialogs->answerNextSaveFileName(target);
        // First round: No to replacing. The old bytes must remain, and the single message shows
        // that no offer to open followed.
        m_dialogs->answerNextMessage(Dialogs::No);
        preview.Exportar1->trigger();
        EXPECT_EQ(contents(target), QByteArray("antigo"));
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages().at(0).text,
            QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"));

        m_dialogs->answerNextSaveFileName(target);
        // Second round: Yes to replacing, then No to opening. The messages add up over both
        // rounds, 1 + 2 = 3.
        m_dialogs->answerNextMessage(Dialogs::Yes);
        m_dialogs->answerNextMessage(Dialogs::No);
        preview.Exportar1->trigger();
    }));
    EXPECT_NE(contents(target), QByteArray("antigo"));
    // Not being the old text is not enough, since an empty or missing file would also differ from
    // it; the size shows that something was written.
    EXPECT_GT(contents(target).size(), 100);
    EXPECT_EQ(m_dialogs->messages().size(), 3) << "asked again, then offered to open it";
    EXPECT_TRUE(m_launcher.opened.isEmpty()) << "No opens nothing";
    // These names start with a dot, so without QDir::Hidden the list would be empty whatever the
    // folder held.
    EXPECT_EQ(
        QDir(m_dir.path()).entryList({ QStringLiteral(".mc-*") }, QDir::Files | QDir::Hidden).size(), 0);
}

// "Cancelar" while the file is written leaves the old file as it was and no partial one beside it.
TEST_P(PreviewExportQuestionsTest, CancelLeavesTheOldFileAndNoPartialOne)
{
    const ExportCase &c = GetParam();
    openWindow(c.report);
    const QString target = m_dir.filePath(QStringLiteral("cancelado.") + QString::fromLatin1(c.extension));
    const QString fresh = m_dir.filePath(QStringLiteral("novo.") + QString::fromLatin1(c.extension));
    writeOld(target);
    int clicks = 0;
    QTimer canceller;
    // With interval 0 the timer fires whenever the event loop turns, so it gets its chance each
    // time the export processes events.
    canceller.setInterval(0);
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<ProgressWindow *>(window);
            // The isCancelled() test limits this to one click for each progress window, even
            // though the timer may fire again before the window closes.
            if (progress && progress->isVisible() && !progress->isCancelled()) {
                ++clicks;
                QTest::mouseClick(
                    progress->findChild<QPushButton *>(QStringLiteral("B_Cancelar")), Qt::LeftButton);
            }
        }
    });
    ASSERT_TRUE(inPreview([&](TF_Preview &preview) {
        if (c.type == FileType::Pdf)
            ASSERT_GT(preview.ppViewer1->pageCount(), 1) << "a cancel needs a page still to come";
        // Only now: the pages made before the preview opened show no progress to cancel.
        const ShowProgressAtOnce atOnce;
        canceller.start();
        // The first name exists and brings up the replace question, the second is new and asks
        // nothing. Together they cover a cancel with and without an old file to keep.
        for (const QString &name : { target, fresh }) {
            m_dialogs->answerNextSaveFileName(name);
            QTest::mouseClick(preview.B_Exportar, Qt::LeftButton);
        }
        canceller.stop();
    }));
    // One for each export. Without this count, an export that never showed its progress window
    // could go unnoticed.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(contents(target), QByteArray("antigo"));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(
        QDir(m_dir.path()).entryList({ QStringLiteral(".mc-*") }, QDir::Files | QDir::Hidden).size(), 0);
    ASSERT_EQ(m_dialogs->messages().size(), 1) << "the replace question only: no offer to open";
}

// Three of the six pairs: each file type appears once and both reports are used.
INSTANTIATE_TEST_SUITE_P(ReportsAndTypes, PreviewExportQuestionsTest,
    ::testing::Values(ExportCase { "MonthlyPdf", ReportKind::Monthly, FileType::Pdf, "pdf" },
        ExportCase { "MonthlyWorkbook", ReportKind::Monthly, FileType::Workbook, "xlsx" },
        ExportCase { "TrialBalanceCsv", ReportKind::TrialBalance, FileType::Csv, "csv" }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

} // namespace mc::test
