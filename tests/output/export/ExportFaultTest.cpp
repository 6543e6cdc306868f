// The print form's three exports under faults, as a report form runs them: a disk that fills up
// at several points, an existing file the user protected.
#include "Error.h"
#include "ExportFixture.h"
#include "MountedFolder.h"
#include "SmallReport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mc;

namespace {

// The full-disk test compares this with the whole list of messages shown, so it must match the
// form's question to the character, including the space before the line break.
const QString kOverwrite
    = QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
// Searched for among the messages rather than compared with the whole list, so other messages of
// the same run do not disturb the check.
const QString kExcel2Failed = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QByteArray kOld = "old contents";

enum class Export { Excel, Excel2, Pdf };

// Supplies trace texts, output file names and parameterized test names. GoogleTest accepts only
// letters, digits and underscores in the last of these, so keep to them. Pdf leaves the switch to
// reach the final return, which gives every path a value.
std::string nameOf(Export exportKind)
{
    switch (exportKind) {
    case Export::Excel:
        return "exportar_excel";
    case Export::Excel2:
        return "exportar_excel2";
    case Export::Pdf:
        break;
    }
    return "exportar_pdf";
}

// Shares one large query and one large report among the fault tests. Each test makes its faulty
// place first and then calls runExport(), which turns a raised Error into text that can be
// compared.
class ExportFaultTest : public ExportFixture {
protected:
    // Runs one export to fileName, answering Yes to the overwrite question. Returns the error
    // raised, empty when none was.
    QString runExport(Export exportKind, const QString &fileName)
    {
        // Queued before the call because the question is asked, and must be answered, while the
        // export is running.
        dialogs->answerNextMessage(Dialogs::Yes);
        try {
            switch (exportKind) {
            case Export::Excel:
                form->exportar_excel(*m_rows, fileName, 0);
                break;
            case Export::Excel2:
                form->exportar_excel2(*m_rows, fileName);
                break;
            case Export::Pdf:
                form->exportar_pdf(*m_report.report, fileName);
                break;
            }
        } catch (const Error &error) {
            // Only Error becomes text; an unrelated exception passes through and fails the test.
            return error.message();
        }
        // Empty does not prove success: exportar_excel2 reports its failures by message, so
        // callers must also look at the messages or the file.
        return QString();
    }

    void SetUp() override
    {
        // The base comes first because open() needs the database it prepares.
        ExportFixture::SetUp();
        // Rows of distinct random-looking text and pages enough to outgrow the disks below.
        m_rows = open(
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 12000) "
                           "SELECT x AS N, 'x' || hex(randomblob(24)) AS T FROM n"));
    }

    // Each T is 'x' plus 48 hexadecimal digits that encode 24 random bytes. Compression cannot go
    // below those bytes, so 12000 rows keep at least about 288,000 bytes, well above the largest
    // disk of 128 KiB.
    std::unique_ptr<Query> m_rows;
    SmallReport m_report { 400 };
};

const Export kExports[] = { Export::Excel, Export::Excel2, Export::Pdf };

// The fault tests below mean something only while each export is larger than their disks.
TEST_F(ExportFaultTest, EveryExportOutgrowsTheSmallDisks)
{
    for (Export exportKind : kExports) {
        SCOPED_TRACE(nameOf(exportKind));
        const QString name = output(QString::fromStdString(nameOf(exportKind)));
        ASSERT_TRUE(runExport(exportKind, name).isEmpty());
        // Rewinds the query, so that the next export starts again from the first row.
        m_rows->close();
        m_rows->open();
        // The limit is 163,840 bytes against 131,072 for the largest disk. A missing file has size
        // 0, so this also catches an exportar_excel2 that failed without raising.
        EXPECT_GT(QFileInfo(name).size(), 160 * 1024);
    }
}

struct FullDiskCase {
    Export exportKind;
    int kilobytes;
};

class ExportOnAFullDisk : public ExportFaultTest, public ::testing::WithParamInterface<FullDiskCase> { };

TEST_P(ExportOnAFullDisk, FailsAndKeepsTheOldFileAndNoTemporary)
{
    QString whyNot;
    // Mount before writing the old file: a mount hides what the folder held until then. The object
    // must live to the end of the test, since its destructor unmounts.
    const auto tiny = MountedFolder::tiny(GetParam().kilobytes, m_output.path(), &whyNot);
    if (!tiny)
        GTEST_SKIP() << whyNot.toStdString();
    const QString name = output(QStringLiteral("old.out"));
    writeFile(name, kOld);

    const QString error = runExport(GetParam().exportKind, name);
    if (GetParam().exportKind == Export::Excel2) {
        // This export reports every failure itself, with its one message.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(messageTexts().contains(kExcel2Failed))
            << messageTexts().join(QLatin1Char('|')).toStdString();
    } else {
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("não há espaço livre no disco"))) << error.toStdString();
        EXPECT_EQ(messageTexts(), QStringList { kOverwrite }) << "no success message";
    }
    EXPECT_EQ(fileContents(name), kOld);
    // The listing includes hidden entries, so a temporary file left behind would appear here.
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("old.out") });
}

// All sizes stay under the 160 KiB proved above. Raise that limit too when adding a larger disk.
INSTANTIATE_TEST_SUITE_P(Sizes, ExportOnAFullDisk,
    ::testing::Values(FullDiskCase { Export::Excel, 16 }, FullDiskCase { Export::Excel, 64 },
        FullDiskCase { Export::Excel, 128 }, FullDiskCase { Export::Excel2, 16 },
        FullDiskCase { Export::Excel2, 64 }, FullDiskCase { Export::Excel2, 128 },
        FullDiskCase { Export::Pdf, 16 }, FullDiskCase { Export::Pdf, 64 },
        FullDiskCase { Export::Pdf, 128 }),
    [](const auto &info) {
        return nameOf(info.param.exportKind) + "_" + std::to_string(info.param.kilobytes) + "k";
    });

class ExportOverAProtectedFile : public ExportFaultTest, public ::testing::WithParamInterface<Export> { };

TEST_P(ExportOverAProtectedFile, IsRefusedAndTheFileStaysAsItWas)
{
    const QString name = output(QStringLiteral("protected.out"));
    writeFile(name, kOld);
    // The mode protects the contents, but renaming another file over this one needs write
    // permission only on the folder, so the mode alone would not stop such a replacement.
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0444), 0);

    const QString error = runExport(GetParam(), name);
    if (GetParam() == Export::Excel2) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(messageTexts().contains(kExcel2Failed))
            << messageTexts().join(QLatin1Char('|')).toStdString();
    } else {
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("protegido contra gravação"))) << error.toStdString();
    }
    EXPECT_EQ(fileContents(name), kOld);
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("protected.out") });
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportOverAProtectedFile, ::testing::ValuesIn(kExports),
    [](const auto &info) { return nameOf(info.param); });

} // namespace
