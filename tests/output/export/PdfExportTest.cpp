/*
 * Exercises the PDF export of the form on small generated reports. It reads a finished file back
 * as text, follows both answers to the overwrite question, and makes the export fail through a
 * missing folder, a read-only folder and a full disk. After a failure the tests expect an Error,
 * no success message, the old file unchanged if there was one, and nothing else in the folder.
 */
#include "Error.h"
#include "ExportFixture.h"
#include "MountedFolder.h"
#include "PdfText.h"
#include "SmallReport.h"

#include <gtest/gtest.h>

using namespace mc;

namespace {

const QString kOverwrite
    = QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
const QString kExported = QStringLiteral("Relatório exportado com sucesso");

using PdfExportTest = ExportFixture;

TEST_F(PdfExportTest, WritesTheReportAndLeavesTheLayoutOnTheFileDevice)
{
    if (!PdfText::unavailableReason().isEmpty())
        GTEST_SKIP() << PdfText::unavailableReason().toStdString();
    SmallReport small(2);
    const QString name = output(QStringLiteral("relatorio.pdf"));
    form->exportar_pdf(*small.report, name);
    const QString text = PdfText::read(name);
    EXPECT_TRUE(text.contains(QStringLiteral("Relatório de teste"))) << text.toStdString();
    // The character after the 1 matters: "Linha 1" alone would also match "Linha 10".
    EXPECT_TRUE(text.contains(QStringLiteral("Linha 1\n")) || text.contains(QStringLiteral("Linha 1 ")));
    // The first row of the second page, which shows that the export went past page one.
    EXPECT_TRUE(text.contains(QStringLiteral("Linha %1").arg(SmallReport::rowsPerPage() + 1)));
    // The extracted text carries one form feed for each page, the last included.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2) << "two pages";
    EXPECT_EQ(small.report->deviceType(), QStringLiteral("PDFFile"));
    EXPECT_EQ(small.report->outputFileName(), name);
    EXPECT_FALSE(small.report->showPrintDialog());
    EXPECT_EQ(messageTexts(), QStringList { kExported });
    EXPECT_EQ(dialogs->messages().at(0).icon, Dialogs::Icon::Information);
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("relatorio.pdf") });
}

struct OverwriteCase {
    const char *name;
    Dialogs::Button answer;
    bool replaced;
};

class PdfOverwrite : public ExportFixture, public ::testing::WithParamInterface<OverwriteCase> { };

TEST_P(PdfOverwrite, AsksBeforeReplacingAnExistingFile)
{
    SmallReport small(1);
    const QString name = output(QStringLiteral("old.pdf"));
    writeFile(name, "old contents");
    // Must be queued before the export, which asks while it runs.
    dialogs->answerNextMessage(GetParam().answer);
    form->exportar_pdf(*small.report, name);
    ASSERT_FALSE(dialogs->messages().isEmpty());
    EXPECT_EQ(dialogs->messages().at(0).text, kOverwrite);
    EXPECT_EQ(dialogs->messages().at(0).icon, Dialogs::Icon::Warning);
    EXPECT_EQ(dialogs->messages().at(0).buttons, Dialogs::Yes | Dialogs::No);
    if (GetParam().replaced) {
        // Every PDF begins with this signature, so the old text has really been replaced.
        EXPECT_TRUE(fileContents(name).startsWith("%PDF"));
        EXPECT_EQ(messageTexts(), (QStringList { kOverwrite, kExported }));
    } else {
        EXPECT_EQ(fileContents(name), QByteArray("old contents"));
        EXPECT_EQ(messageTexts(), QStringList { kOverwrite });
        // The question therefore has to come before the export touches the report's device
        // settings.
        EXPECT_EQ(small.report->deviceType(), QStringLiteral("Screen")) << "refusing changes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfOverwrite,
    ::testing::Values(
        OverwriteCase { "Yes", Dialogs::Yes, true }, OverwriteCase { "No", Dialogs::No, false }),
    [](const auto &info) { return std::string(info.param.name); });

// The export must not create the folder itself; the empty listing would show it.
TEST_F(PdfExportTest, MissingFolderRaisesWithoutSuccessMessage)
{
    SmallReport small(1);
    EXPECT_THROW(form->exportar_pdf(*small.report, output(QStringLiteral("missing/r.pdf"))), Error);
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(outputEntries().isEmpty());
}

TEST_F(PdfExportTest, ReadOnlyFolderRaisesAndKeepsTheOldFile)
{
    SmallReport small(1);
    const QString name = output(QStringLiteral("old.pdf"));
    // Written before the mount, since afterwards the folder refuses writes. The bind mount shows
    // the same folder, so the file stays visible through it.
    writeFile(name, "old contents");
    QString whyNot;
    const auto readOnly = MountedFolder::make(MountedFolder::Kind::ReadOnly, m_output.path(), &whyNot);
    if (!readOnly)
        GTEST_SKIP() << whyNot.toStdString();
    dialogs->answerNextMessage(Dialogs::Yes);
    EXPECT_THROW(form->exportar_pdf(*small.report, name), Error);
    EXPECT_EQ(fileContents(name), QByteArray("old contents"));
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("old.pdf") });
    EXPECT_EQ(messageTexts(), QStringList { kOverwrite });
}

TEST_F(PdfExportTest, FullDiskRaisesAndKeepsTheOldFile)
{
    QString whyNot;
    // Here the mount comes before the file, the reverse of the read-only test: the new file system
    // starts empty and would hide a file written earlier.
    const auto tiny = MountedFolder::make(MountedFolder::Kind::Tiny16k, m_output.path(), &whyNot);
    if (!tiny)
        GTEST_SKIP() << whyNot.toStdString();
    const QString name = output(QStringLiteral("old.pdf"));
    writeFile(name, "old contents");
    SmallReport small(30); // embedded fonts and thirty pages: more than 16 KiB
    dialogs->answerNextMessage(Dialogs::Yes);
    EXPECT_THROW(form->exportar_pdf(*small.report, name), Error);
    EXPECT_EQ(fileContents(name), QByteArray("old contents"));
    // The partly written output must be gone, even though the disk ran full while it was being
    // written.
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("old.pdf") });
    EXPECT_EQ(messageTexts(), QStringList { kOverwrite });
}

} // namespace
