// "Cancelar" in the progress window of an export: no new file, an existing one left as it was,
// and no message.
#include "ExportFixture.h"
#include "ProgressCanceller.h"
#include "ShowProgressAtOnce.h"
#include "SilentAbort.h"
#include "SmallReport.h"

#include <gtest/gtest.h>

using namespace mc;

namespace {

enum class Export { Spreadsheet, Workbook, Pdf };

struct CancelCase {
    const char *name;
    Export kind;
    // Whether a file of that name exists before (the user agreed to replace it).
    bool existing;
};

class ExportCancel : public ExportFixture, public ::testing::WithParamInterface<CancelCase> { };

TEST_P(ExportCancel, LeavesNoFileAndAnExistingOneAsItWas)
{
    const CancelCase &c = GetParam();
    const ShowProgressAtOnce atOnce;
    const QString name
        = output(c.kind == Export::Pdf ? QStringLiteral("saida.pdf") : QStringLiteral("saida.xlsx"));
    if (c.existing) {
        writeFile(name, "conteúdo anterior");
        if (c.kind != Export::Workbook) // it replaces without asking
            dialogs->answerNextMessage(Dialogs::Yes);
    }
    // Enough rows and pages for the export to pass through its progress several times.
    const auto many = open(QStringLiteral("WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N "
                                          "WHERE X < 5000) SELECT X, 'Linha ' || X AS TEXTO FROM N"));
    SmallReport small(40);
    ProgressCanceller canceller(
        c.kind == Export::Pdf ? QStringLiteral("Gravando o PDF") : QStringLiteral("Gravando a planilha"));
    switch (c.kind) {
    case Export::Spreadsheet:
        EXPECT_THROW(form->exportar_excel(*many, name, 0), SilentAbort);
        break;
    case Export::Workbook:
        form->exportar_excel2(*many, name);
        break;
    case Export::Pdf:
        EXPECT_THROW(form->exportar_pdf(*small.report, name), SilentAbort);
        break;
    }
    EXPECT_TRUE(canceller.clicked()) << canceller.texts().join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(canceller.otherWindows().isEmpty())
        << canceller.otherWindows().join(QLatin1Char(' ')).toStdString();
    if (c.existing) {
        EXPECT_EQ(outputEntries(), QStringList { QFileInfo(name).fileName() });
        EXPECT_EQ(fileContents(name), QByteArray("conteúdo anterior"));
        // Only the question whether to replace it.
        EXPECT_EQ(messageTexts().size(), c.kind == Export::Workbook ? 0 : 1)
            << messageTexts().join(QLatin1Char('|')).toStdString();
    } else {
        EXPECT_TRUE(outputEntries().isEmpty()) << outputEntries().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportCancel,
    ::testing::Values(CancelCase { "SpreadsheetNew", Export::Spreadsheet, false },
        CancelCase { "SpreadsheetOverExisting", Export::Spreadsheet, true },
        CancelCase { "WorkbookNew", Export::Workbook, false },
        CancelCase { "WorkbookOverExisting", Export::Workbook, true },
        CancelCase { "PdfNew", Export::Pdf, false }, CancelCase { "PdfOverExisting", Export::Pdf, true }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
