/*
 * Runs the form's two spreadsheet exports and its file opener against real files, then checks
 * cells, widths, messages and launches. exportar_excel types cells by their text, asks before it
 * replaces a file and throws on failure; exportar_excel2 types them by field, replaces without
 * asking, reports failure in a message and offers to open the result. Answers are queued on
 * dialogs before the call that needs them, and launcher records what was to be opened. The tests
 * that read a workbook back are skipped where no reader is available.
 */
#include "SpreadsheetExport.h"
#include "DatabaseError.h"
#include "Error.h"
#include "ExportFixture.h"
#include "FormTranslator.h"
#include "MountedFolder.h"
#include "ReportWorkbook.h"
#include "WorkbookReader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace mc;

namespace {

// GTEST_SKIP returns from the function it stands in, so this is a macro placed directly in a test
// body; in a helper function only the helper would end. The do-while makes it one statement.
#define REQUIRE_READER()                                                                                     \
    do {                                                                                                     \
        if (!WorkbookReader::unavailableReason().isEmpty())                                                  \
            GTEST_SKIP() << WorkbookReader::unavailableReason().toStdString();                               \
    } while (false)

const QString kOverwrite
    = QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
const QString kExported = QStringLiteral("Relatório exportado com sucesso");
const QString kViewQuestion = QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
const QString kExcel2Failed = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString kCannotOpen
    = QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes "
                     "softwares estão instalado!");

// The warning when nothing could open fileName, which names the file's full path.
QString cannotOpen(const QString &fileName)
{
    return kCannotOpen + QStringLiteral("\n\nO arquivo foi gravado em:\n") + fileName;
}

QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Expects a column width set to at least width characters; the stored width carries the
// reader's padding of under one character.
void expectWidth(const WorkbookSheet &sheet, const char *column, double width)
{
    // Names the column in the failure output, as the line number alone points into this helper.
    SCOPED_TRACE(column);
    // A column left at the standard width has no entry at all. With an entry, an expected width of
    // 37 accepts 37 up to just under 38.
    ASSERT_TRUE(sheet.widths.contains(QString::fromLatin1(column)));
    EXPECT_GE(sheet.widths.value(QString::fromLatin1(column)), width);
    EXPECT_LT(sheet.widths.value(QString::fromLatin1(column)), width + 1.0);
}

void expectText(const WorkbookSheet &sheet, const char *cell, const QString &text)
{
    SCOPED_TRACE(cell);
    // A cell that was not written reads as a default value here, so it fails the comparison
    // instead of stopping the test. The type is checked along with the value because toString()
    // would give 123 for the text and for the number alike.
    EXPECT_EQ(sheet.cells.value(QString::fromLatin1(cell)).type, QStringLiteral("s"));
    EXPECT_EQ(sheet.cells.value(QString::fromLatin1(cell)).value.toString(), text);
}

void expectNumber(const WorkbookSheet &sheet, const char *cell, double number)
{
    SCOPED_TRACE(cell);
    EXPECT_EQ(sheet.cells.value(QString::fromLatin1(cell)).type, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(sheet.cells.value(QString::fromLatin1(cell)).value.toDouble(), number);
}

void expectDate(const WorkbookSheet &sheet, const char *cell, const QDateTime &date)
{
    SCOPED_TRACE(cell);
    EXPECT_EQ(sheet.cells.value(QString::fromLatin1(cell)).type, QStringLiteral("d"));
    EXPECT_EQ(sheet.cells.value(QString::fromLatin1(cell)).value.toDateTime(), date);
}

// Column c has its header in row 1, so index 3 is cell D1 with DATA. The list holds six names, so
// columns must not exceed 6.
void expectHeader(const WorkbookSheet &sheet, int columns)
{
    const QStringList names { QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("QTDE"),
        QStringLiteral("DATA"), QStringLiteral("MOMENTO_DO_LANCAMENTO"), QStringLiteral("CODIGO") };
    for (int c = 0; c < columns; ++c) {
        const QByteArray cell = QByteArray(1, char('A' + c)) + '1';
        expectText(sheet, cell.constData(), names.at(c));
    }
}

// A null field must leave no cell behind, not even an empty one, so the test is for the key
// itself.
void expectRowBlank(const WorkbookSheet &sheet, int row)
{
    for (char column = 'A'; column <= 'F'; ++column)
        EXPECT_FALSE(sheet.cells.contains(QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(row)))
            << column << row;
}

using SpreadsheetExportTest = ExportFixture;

// --- exportar_excel: cells typed by their text

TEST_F(SpreadsheetExportTest, ExcelTypesCellsByTheirTextUnderTheHeaderRow)
{
    REQUIRE_READER();
    const auto query = rows();
    form->exportar_excel(*query, output(QStringLiteral("a.xlsx")), 0);
    EXPECT_TRUE(query->eof()) << "the query is left at its end";
    EXPECT_EQ(messageTexts(), QStringList { kExported });
    EXPECT_EQ(dialogs->messages().at(0).icon, Dialogs::Icon::Information);

    const auto sheets = WorkbookReader::read(output(QStringLiteral("a.xlsx")));
    ASSERT_TRUE(sheets);
    ASSERT_EQ(sheets->size(), 1);
    const WorkbookSheet &sheet = sheets->at(0);
    expectHeader(sheet, 6);
    // Record n of the query lands in row n + 1, below the header, so the record of nulls is row 3
    // and the third record is row 4.
    expectText(sheet, "A2", QStringLiteral("Conta A"));
    expectNumber(sheet, "B2", 1234.5);
    expectNumber(sheet, "C2", 7);
    expectDate(sheet, "D2", at(2024, 3, 15));
    expectDate(sheet, "E2", at(2024, 3, 15, 10, 30));
    expectNumber(sheet, "F2", 123); // the text "00123" reads as a number
    expectRowBlank(sheet, 3); // nulls write nothing
    expectNumber(sheet, "B4", -0.25);
    expectDate(sheet, "F4", at(2024, 3, 15)); // the text "15/03/2024" reads as a date
}

// Widths count characters: a header asks for its length plus three, a value for its length plus
// ten. A has a 27-character value and gets 37, C has 16 digits and gets 26. E shows that the
// larger sum does not simply win: the 21-character header gives 24, and the 19-character value,
// shorter than that, does not raise it to 29.
TEST_F(SpreadsheetExportTest, ExcelWidensColumnsToHeaderPlusThreeAndValuePlusTen)
{
    REQUIRE_READER();
    const auto query = rows();
    form->exportar_excel(*query, output(QStringLiteral("w.xlsx")), 0);
    const auto sheets = WorkbookReader::read(output(QStringLiteral("w.xlsx")));
    ASSERT_TRUE(sheets);
    const WorkbookSheet &sheet = sheets->at(0);
    expectWidth(sheet, "A", 27 + 10); // "Fornecedores a pagar no ano"
    EXPECT_FALSE(sheet.widths.contains(QStringLiteral("B"))) << "\"1234,5\" fits the standard width";
    expectWidth(sheet, "C", 16 + 10); // "9007199254740993"
    expectWidth(sheet, "D", 10 + 10); // "15/03/2024"
    expectWidth(sheet, "E", 21 + 3); // the header outgrows "15/03/2024 10:30:00"
    expectWidth(sheet, "F", 10 + 10);
}

struct ColumnCountCase {
    const char *name;
    int requested;
    int written;
};

class ExcelColumnCount : public ExportFixture, public ::testing::WithParamInterface<ColumnCountCase> { };

TEST_P(ExcelColumnCount, ExportsTheLeadingColumnsAsked)
{
    REQUIRE_READER();
    const auto query = rows();
    form->exportar_excel(*query, output(QStringLiteral("c.xlsx")), GetParam().requested);
    const auto sheets = WorkbookReader::read(output(QStringLiteral("c.xlsx")));
    ASSERT_TRUE(sheets);
    const WorkbookSheet &sheet = sheets->at(0);
    expectHeader(sheet, GetParam().written);
    // All six header cells are looked at, so a request for two also proves that C1 to F1 are
    // absent.
    for (int c = 0; c < 6; ++c) {
        const QString header = QString(QLatin1Char(char('A' + c))) + QLatin1Char('1');
        EXPECT_EQ(sheet.cells.contains(header), c < GetParam().written) << header.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExcelColumnCount,
    ::testing::Values(ColumnCountCase { "ZeroMeansAll", 0, 6 }, ColumnCountCase { "FirstTwo", 2, 2 },
        ColumnCountCase { "ExactlyAll", 6, 6 }),
    [](const auto &info) { return std::string(info.param.name); });

// The query has six fields, so seven is one too many. The refusal must leave no file and no
// message, and the wait cursor must not stay set, as it applies to the whole application.
TEST_F(SpreadsheetExportTest, ExcelWithMoreColumnsThanFieldsRaisesWritesNothingAndRestoresTheCursor)
{
    const auto query = rows();
    EXPECT_THROW(form->exportar_excel(*query, output(QStringLiteral("x.xlsx")), 7), Error);
    EXPECT_TRUE(outputEntries().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is restored";
}

// Without records even the header is left out, yet the result is a readable workbook with one
// worksheet and no cells. exportar_excel2 differs and writes its header regardless.
TEST_F(SpreadsheetExportTest, ExcelOnAnEmptyQueryWritesNoHeaderAndReportsSuccess)
{
    REQUIRE_READER();
    const auto query = open(QStringLiteral("SELECT * FROM LANCAMENTO WHERE 0"));
    form->exportar_excel(*query, output(QStringLiteral("e.xlsx")), 0);
    const auto sheets = WorkbookReader::read(output(QStringLiteral("e.xlsx")));
    ASSERT_TRUE(sheets);
    ASSERT_EQ(sheets->size(), 1);
    EXPECT_TRUE(sheets->at(0).cells.isEmpty());
    EXPECT_EQ(messageTexts(), QStringList { kExported });
}

TEST_F(SpreadsheetExportTest, ExcelAsksBeforeReplacingAndNoLeavesTheFile)
{
    const QString name = output(QStringLiteral("old.xlsx"));
    // These bytes are no workbook, so an export over them would show in the comparison at the end.
    writeFile(name, "old contents");
    dialogs->answerNextMessage(Dialogs::No);
    const auto query = rows();
    form->exportar_excel(*query, name, 0);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).text, kOverwrite);
    EXPECT_EQ(dialogs->messages().at(0).icon, Dialogs::Icon::Warning);
    EXPECT_EQ(dialogs->messages().at(0).buttons, Dialogs::Yes | Dialogs::No);
    EXPECT_EQ(fileContents(name), QByteArray("old contents"));
}

TEST_F(SpreadsheetExportTest, ExcelReplacesTheFileOnYes)
{
    REQUIRE_READER();
    const QString name = output(QStringLiteral("old.xlsx"));
    writeFile(name, "old contents");
    dialogs->answerNextMessage(Dialogs::Yes);
    const auto query = rows();
    form->exportar_excel(*query, name, 1);
    // The order matters: the question comes before the export, the success message after it.
    EXPECT_EQ(messageTexts(), (QStringList { kOverwrite, kExported }));
    const auto sheets = WorkbookReader::read(name);
    ASSERT_TRUE(sheets);
    expectText(sheets->at(0), "A2", QStringLiteral("Conta A"));
}

TEST_F(SpreadsheetExportTest, ExcelDatabaseErrorMidWayPropagatesAndKeepsTheOldFile)
{
    const QString name = output(QStringLiteral("old.xlsx"));
    writeFile(name, "old contents");
    const auto query = failingRows(30);
    // The old file must stay intact although the query fails part-way, and the folder may hold no
    // half-written second file.
    EXPECT_THROW(form->exportar_excel(*query, name, 0), DatabaseError);
    EXPECT_EQ(fileContents(name), QByteArray("old contents"));
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("old.xlsx") });
    EXPECT_EQ(messageTexts(), QStringList { kOverwrite }) << "no success after a failure";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is restored";
}

TEST_F(SpreadsheetExportTest, MessageTitlesFollowTheFormsLanguage)
{
    const struct {
        FormTranslator::Language language;
        const char *warning;
        const char *information;
    } languages[] = {
        { FormTranslator::Portuguese, "Aviso", "Informação" },
        { FormTranslator::Spanish, "Advertencia", "Información" },
        { FormTranslator::English, "Warning", "Information" },
    };
    const QString name = output(QStringLiteral("t.xlsx"));
    writeFile(name, "old contents");
    // The file exists in every round, first as written above and then as the previous export, so
    // each round brings the overwrite warning followed by the success message.
    for (const auto &language : languages) {
        SCOPED_TRACE(language.warning);
        dialogs->clear();
        form->siLang_F_Print_Form5.setLanguage(language.language);
        dialogs->answerNextMessage(Dialogs::Yes);
        const auto query = rows();
        form->exportar_excel(*query, name, 0);
        ASSERT_EQ(dialogs->messages().size(), 2);
        EXPECT_EQ(dialogs->messages().at(0).title, QString::fromUtf8(language.warning));
        EXPECT_EQ(dialogs->messages().at(1).title, QString::fromUtf8(language.information));
    }
}

// --- exportar_excel2: cells typed by the field's data type

TEST_F(SpreadsheetExportTest, Excel2TypesCellsByFieldTypeAndOffersToOpenTheFile)
{
    REQUIRE_READER();
    const auto query = rows();
    // This answers the offer to view the file, the only message expected.
    dialogs->answerNextMessage(Dialogs::No);
    form->exportar_excel2(*query, output(QStringLiteral("b.xlsx")));
    EXPECT_TRUE(query->eof());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).text, kViewQuestion);
    EXPECT_EQ(dialogs->messages().at(0).title, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(dialogs->messages().at(0).icon, Dialogs::Icon::Question);
    EXPECT_TRUE(launcher.calls.isEmpty()) << "No opens nothing";

    const auto sheets = WorkbookReader::read(output(QStringLiteral("b.xlsx")));
    ASSERT_TRUE(sheets);
    // The data goes to the first worksheet; the second is an empty one that the export adds.
    ASSERT_EQ(sheets->size(), 2);
    EXPECT_EQ(sheets->at(0).name, QStringLiteral("Relatório"));
    const WorkbookSheet &sheet = sheets->at(0);
    expectHeader(sheet, 6);
    expectText(sheet, "A2", QStringLiteral("Conta A"));
    expectNumber(sheet, "B2", 1234.5);
    expectNumber(sheet, "C2", 7);
    expectDate(sheet, "D2", at(2024, 3, 15));
    expectDate(sheet, "E2", at(2024, 3, 15, 10, 30));
    // The texts in F2 and F4, which exportar_excel turned into 123 and a date, stay text here
    // because the field's type decides.
    expectText(sheet, "F2", QStringLiteral("00123"));
    expectRowBlank(sheet, 3);
    // This is 2^53 + 1; as a double it would round to 9007199254740992.
    expectText(sheet, "C4", QStringLiteral("9007199254740993")); // no digit lost
    expectText(sheet, "F4", QStringLiteral("15/03/2024"));
    expectDate(sheet, "E4", at(2000, 1, 1));
    EXPECT_TRUE(sheet.widths.isEmpty());
}

TEST_F(SpreadsheetExportTest, Excel2OnAnEmptyQueryWritesTheHeaderOnly)
{
    REQUIRE_READER();
    const auto query = open(QStringLiteral("SELECT * FROM LANCAMENTO WHERE 0"));
    form->exportar_excel2(*query, output(QStringLiteral("h.xlsx")));
    const auto sheets = WorkbookReader::read(output(QStringLiteral("h.xlsx")));
    ASSERT_TRUE(sheets);
    expectHeader(sheets->at(0), 6);
    EXPECT_EQ(sheets->at(0).cells.size(), 6);
}

TEST_F(SpreadsheetExportTest, Excel2ReplacesAnExistingFileWithoutAsking)
{
    REQUIRE_READER();
    const QString name = output(QStringLiteral("old.xlsx"));
    writeFile(name, "old contents");
    // The queued No belongs to the viewing offer. One message in total shows that no overwrite
    // question was asked, and a readable workbook shows that the old bytes are gone.
    dialogs->answerNextMessage(Dialogs::No);
    const auto query = rows();
    form->exportar_excel2(*query, name);
    EXPECT_EQ(messageTexts(), QStringList { kViewQuestion });
    ASSERT_TRUE(WorkbookReader::read(name));
}

// The form carries its worksheets over between exports: run n writes n + 1 of them, so the third
// file has four. The records stay on the first worksheet and the last one is empty.
TEST_F(SpreadsheetExportTest, Excel2GathersOneMoreEmptyWorksheetPerExportOfTheSameForm)
{
    REQUIRE_READER();
    for (int run = 1; run <= 3; ++run) {
        dialogs->answerNextMessage(Dialogs::No);
        const auto query = rows();
        form->exportar_excel2(*query, output(QStringLiteral("r%1.xlsx").arg(run)));
    }
    const auto third = WorkbookReader::read(output(QStringLiteral("r3.xlsx")));
    ASSERT_TRUE(third);
    QStringList names;
    for (const WorkbookSheet &sheet : *third)
        names << sheet.name;
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Relatório"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3"),
            QStringLiteral("Sheet4") }));
    EXPECT_EQ(third->at(0).cells.value(QStringLiteral("A2")).value.toString(), QStringLiteral("Conta A"));
    EXPECT_TRUE(third->at(3).cells.isEmpty());
}

TEST_F(SpreadsheetExportTest, Excel2YesOpensTheWrittenFile)
{
    dialogs->answerNextMessage(Dialogs::Yes);
    const auto query = rows();
    const QString name = output(QStringLiteral("open.xlsx"));
    form->exportar_excel2(*query, name);
    // The first word of a log entry tells which way was tried, and the single entry shows that the
    // spreadsheet program was not needed.
    EXPECT_EQ(launcher.calls, QStringList { QStringLiteral("desktop ") + name });
    EXPECT_EQ(form->XLS.fileName(), name);
    EXPECT_EQ(messageTexts(), QStringList { kViewQuestion });
}

TEST_F(SpreadsheetExportTest, Excel2DatabaseErrorMidWayIsReportedAndKeepsTheOldFile)
{
    const QString name = output(QStringLiteral("old.xlsx"));
    writeFile(name, "old contents");
    const auto query = failingRows(30);
    // No exception reaches the caller here, unlike with exportar_excel. The failure becomes the
    // only message, so the offer to view is not made.
    form->exportar_excel2(*query, name);
    EXPECT_EQ(messageTexts(), QStringList { kExcel2Failed });
    EXPECT_EQ(dialogs->messages().at(0).icon, Dialogs::Icon::Information);
    EXPECT_EQ(fileContents(name), QByteArray("old contents"));
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("old.xlsx") });
    EXPECT_TRUE(launcher.calls.isEmpty());
}

TEST_F(SpreadsheetExportTest, Excel2IntoAMissingFolderIsReported)
{
    const auto query = rows();
    form->exportar_excel2(*query, output(QStringLiteral("missing/b.xlsx")));
    EXPECT_EQ(messageTexts(), QStringList { kExcel2Failed });
    // The export does not create the folder, and nothing lands beside it either.
    EXPECT_TRUE(outputEntries().isEmpty());
}

TEST_F(SpreadsheetExportTest, Excel2IntoAReadOnlyFolderIsReportedAndKeepsTheOldFile)
{
    const QString name = output(QStringLiteral("old.xlsx"));
    writeFile(name, "old contents");
    QString whyNot;
    // The old file is written before the folder turns read-only; afterwards it could not be
    // created. Where such a mount cannot be made, the test is skipped with the reason.
    const auto readOnly = MountedFolder::make(MountedFolder::Kind::ReadOnly, m_output.path(), &whyNot);
    if (!readOnly)
        GTEST_SKIP() << whyNot.toStdString();
    const auto query = rows();
    form->exportar_excel2(*query, name);
    EXPECT_EQ(messageTexts(), QStringList { kExcel2Failed });
    EXPECT_EQ(fileContents(name), QByteArray("old contents"));
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("old.xlsx") });
}

// The small disk is mounted before the old file is written, so that file lies on it as well. The
// query yields 3000 rows of 24 random bytes in hex; even packed perfectly that is 72,000 bytes,
// over four times the 16,384 available. The error must reach the caller with the old file whole
// and no partial file beside it.
TEST_F(SpreadsheetExportTest, ExcelOnAFullDiskRaisesAndKeepsTheOldFile)
{
    QString whyNot;
    const auto tiny = MountedFolder::make(MountedFolder::Kind::Tiny16k, m_output.path(), &whyNot);
    if (!tiny)
        GTEST_SKIP() << whyNot.toStdString();
    const QString name = output(QStringLiteral("old.xlsx"));
    writeFile(name, "old contents");
    // Rows of distinct random-looking text, far more than 16 KiB once compressed.
    const auto query = open(
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
                       "SELECT x AS N, hex(randomblob(24)) AS T FROM n"));
    dialogs->answerNextMessage(Dialogs::Yes);
    EXPECT_THROW(form->exportar_excel(*query, name, 0), Error);
    EXPECT_EQ(fileContents(name), QByteArray("old contents"));
    EXPECT_EQ(outputEntries(), QStringList { QStringLiteral("old.xlsx") });
    EXPECT_EQ(messageTexts(), QStringList { kOverwrite });
}

// --- abrir_planilha

struct OpenCase {
    const char *name;
    bool fileExists;
    bool desktop;
    bool spreadsheet;
    bool desktopThrows;
    // Listed in the order tried; the test appends the file name to each word to match the
    // launcher's log.
    QStringList steps; // what the launcher is asked, "desktop" and "spreadsheet"
    bool warned;
};

class OpenSpreadsheet : public ExportFixture, public ::testing::WithParamInterface<OpenCase> { };

// A missing file stops everything before the first launch. Otherwise the desktop is asked first,
// and the spreadsheet program only when the desktop says no. An error from the desktop leads
// straight to the warning, without trying the spreadsheet program, and must not leave
// abrir_planilha.
TEST_P(OpenSpreadsheet, TriesTheDesktopThenTheSpreadsheetProgramThenWarns)
{
    const OpenCase &c = GetParam();
    const QString name = output(QStringLiteral("plan.xlsx"));
    if (c.fileExists)
        writeFile(name, "workbook");
    launcher.desktopAnswer = c.desktop;
    launcher.spreadsheetAnswer = c.spreadsheet;
    launcher.desktopThrows = c.desktopThrows;
    EXPECT_NO_THROW(form->abrir_planilha(name));
    QStringList expected;
    for (const QString &step : c.steps)
        expected << step + QLatin1Char(' ') + name;
    EXPECT_EQ(launcher.calls, expected);
    if (c.warned) {
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages().at(0).text, cannotOpen(name));
        EXPECT_EQ(dialogs->messages().at(0).title, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(dialogs->messages().at(0).icon, Dialogs::Icon::Warning);
    } else {
        EXPECT_TRUE(dialogs->messages().isEmpty());
    }
}

// These words must match the first word of the launcher's log entries.
const QString kDesktop = QStringLiteral("desktop");
const QString kSheet = QStringLiteral("spreadsheet");

// The spreadsheet answer is true in the row where the desktop fails, and both answers are true in
// the missing-file row. The steps left out there are thus the opener's own choice and not the
// result of a refusal.
INSTANTIATE_TEST_SUITE_P(Cases, OpenSpreadsheet,
    ::testing::Values(OpenCase { "DesktopOpensIt", true, true, true, false, { kDesktop }, false },
        OpenCase {
            "SpreadsheetProgramWhenTheDesktopCannot", true, false, true, false, { kDesktop, kSheet }, false },
        OpenCase { "WarningWhenNeitherCan", true, false, false, false, { kDesktop, kSheet }, true },
        OpenCase { "WarningWhenTheDesktopFails", true, true, true, true, { kDesktop }, true },
        OpenCase { "MissingFileLaunchesNothing", false, true, true, false, {}, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SpreadsheetExportTest, Excel2WithNothingToOpenTheFileStillWritesItAndOnlyWarns)
{
    launcher.desktopAnswer = false;
    launcher.spreadsheetAnswer = false;
    dialogs->answerNextMessage(Dialogs::Yes);
    const auto query = rows();
    const QString name = output(QStringLiteral("w.xlsx"));
    form->exportar_excel2(*query, name);
    // Failing to open the result must not undo the export: the file remains, and the warning
    // follows the Yes to the viewing offer.
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_EQ(messageTexts(), (QStringList { kViewQuestion, cannotOpen(name) }));
}

} // namespace
