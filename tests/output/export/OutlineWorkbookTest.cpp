/*
 * Checks how account keys become outline levels and how a workbook with such levels is written.
 * The first tests feed keys to PrefixOutline in listing order. The others describe a sheet in
 * layout(), add rows to an OutlineWorkbook, commit it and read the file back with WorkbookReader.
 * Without the commit no file may remain.
 */
#include "OutlineWorkbook.h"
#include "Error.h"
#include "PrefixOutline.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mc;

namespace {

// keys and levels run in parallel: levels[i] is expected for keys[i] after the keys before it have
// been seen.
struct OutlineCase {
    const char *name;
    QStringList keys;
    QList<int> levels;
};

class PrefixOutlineTest : public ::testing::TestWithParam<OutlineCase> { };

TEST_P(PrefixOutlineTest, LevelIsTheNumberOfListedAncestors)
{
    PrefixOutline outline(QLatin1Char('.'));
    QList<int> levels;
    for (const QString &key : GetParam().keys)
        levels << outline.levelOf(key);
    EXPECT_EQ(levels, GetParam().levels);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefixOutlineTest,
    ::testing::Values(OutlineCase { "EveryLevelListedGivesDepthLessOne",
                          { "1", "1.1", "1.1.01", "1.1.01.001", "1.1.02", "1.2", "2", "2.1", "2.1.01" },
                          { 0, 1, 2, 3, 2, 1, 0, 1, 2 } },
        // Without roll-up only the accounts posted to are listed: none folds into another.
        OutlineCase { "LeavesWithoutTheirParentsStayAtTheTop", { "1.1.01.001", "1.1.01.002", "2.1.01.001" },
            { 0, 0, 0 } },
        OutlineCase { "MissingParentFoldsIntoTheNearestListedAncestor",
            { "1", "1.1.01", "1.1.01.001", "1.2" }, { 0, 1, 2, 1 } },
        OutlineCase {
            "DeepLineAfterAnotherBranchIsNotItsChild", { "1", "1.1", "1.1.01", "2.1.01" }, { 0, 1, 2, 0 } },
        // "1.10" merely begins with "1.1": it is a sibling, as the chart's levels say.
        OutlineCase {
            "TextualExtensionIsNoChild", { "1", "1.1", "1.1.01", "1.10", "1.10.01" }, { 0, 1, 2, 1, 2 } },
        OutlineCase { "RepeatedKeyIsASibling", { "1", "1.1", "1.1" }, { 0, 1, 1 } }),
    [](const auto &info) { return std::string(info.param.name); });

class OutlineWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp() also skips the test body, so no test goes on to read a workbook
        // without a working reader.
        if (!WorkbookReader::unavailableReason().isEmpty())
            GTEST_SKIP() << WorkbookReader::unavailableReason().toStdString();
        ASSERT_TRUE(m_dir.isValid());
    }

    // The cell addresses expected below follow from this layout. Title, two header lines and a
    // blank row put the headings in row 5 and the first data in row 6; two text columns make C the
    // first amount column and E the last. Changing a count here shifts them all.
    static OutlineWorkbook::Layout layout()
    {
        OutlineWorkbook::Layout layout;
        layout.sheetName = QStringLiteral("Relatorio");
        layout.title = QStringLiteral("Título do relatório");
        layout.headerLines = { { QStringLiteral("Empresa:"),
                                   QStringLiteral("( 01) EMPRESA DE TESTE COM UM NOME BEM LONGO LTDA") },
            { QStringLiteral("Filial:"), QStringLiteral("<Todas>") } };
        layout.textHeadings = { QStringLiteral("Classificação"), QStringLiteral("Descrição") };
        layout.amountHeadings
            = { QStringLiteral("JAN/2025"), QStringLiteral("FEV/2025"), QStringLiteral("Total") };
        // The sections apply to positive, negative and zero amounts in that order. 100.5 is shown
        // with D, -20.25 without its minus sign but with C, and 0 with an underscore.
        layout.amountFormat = QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" _\"");
        return layout;
    }

    QTemporaryDir m_dir;
};

TEST_F(OutlineWorkbookTest, TableKeepsLevelsSignsFormatAndSheetSetUp)
{
    const QString file = m_dir.filePath(QStringLiteral("arvore.xlsx"));
    {
        OutlineWorkbook book(file, layout());
        // Counted from 0, so 4 is the row that the sheet calls 5.
        EXPECT_EQ(book.headingRow(), 4); // title, two header lines, a blank row
        book.addRow(0, { QStringLiteral("1"), QStringLiteral("Ativo") }, { 100.5, -20.25, 80.25 });
        // The missing amount and the zero stand side by side to show that they are kept apart: C7
        // must not exist, D7 must hold 0.
        book.addRow(1, { QStringLiteral("1.1"), QStringLiteral("    Ativo Circulante") },
            { std::nullopt, 0.0, -1234567.89 });
        // Level 9 is deeper than a sheet allows, and a single amount for three columns leaves the
        // rest of the row blank.
        book.addRow(9, { QStringLiteral("1.1.1.1.1.1.1.1.1"), QStringLiteral("Profunda") }, { 1.0 });
        book.commit();
    }
    const auto sheets = WorkbookReader::read(file);
    ASSERT_TRUE(sheets);
    ASSERT_EQ(sheets->size(), 1);
    const WorkbookSheet &sheet = sheets->first();
    EXPECT_EQ(sheet.name, QStringLiteral("Relatorio"));

    struct Text {
        const char *cell;
        QString text;
    };
    for (const Text &expected :
        { Text { "A1", QStringLiteral("Título do relatório") }, Text { "A2", QStringLiteral("Empresa:") },
            Text { "B2", QStringLiteral("( 01) EMPRESA DE TESTE COM UM NOME BEM LONGO LTDA") },
            Text { "A3", QStringLiteral("Filial:") }, Text { "B3", QStringLiteral("<Todas>") },
            Text { "A5", QStringLiteral("Classificação") }, Text { "B5", QStringLiteral("Descrição") },
            Text { "C5", QStringLiteral("JAN/2025") }, Text { "D5", QStringLiteral("FEV/2025") },
            Text { "E5", QStringLiteral("Total") }, Text { "A6", QStringLiteral("1") },
            Text { "B7", QStringLiteral("    Ativo Circulante") } }) {
        SCOPED_TRACE(expected.cell);
        const WorkbookCell cell = sheet.cells.value(QString::fromLatin1(expected.cell));
        // A6 holds the key "1", which must stay text although it looks like a number.
        EXPECT_EQ(cell.type, QStringLiteral("s"));
        EXPECT_EQ(cell.value.toString(), expected.text);
    }
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("A4"))) << "a blank row under the header";

    struct Amount {
        const char *cell;
        double value;
    };
    for (const Amount &expected : { Amount { "C6", 100.5 }, Amount { "D6", -20.25 }, Amount { "E6", 80.25 },
             Amount { "D7", 0.0 }, Amount { "E7", -1234567.89 }, Amount { "C8", 1.0 } }) {
        SCOPED_TRACE(expected.cell);
        const WorkbookCell cell = sheet.cells.value(QString::fromLatin1(expected.cell));
        EXPECT_EQ(cell.type, QStringLiteral("n"));
        // Exact equality is meant: the amounts must survive writing and reading without rounding.
        EXPECT_EQ(cell.value.toDouble(), expected.value);
        EXPECT_EQ(cell.numberFormat, layout().amountFormat);
    }
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("C7"))) << "a missing amount is blank, not 0";
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("D8")));

    // Level 0 rows carry no level; deeper levels than a workbook holds are cut to its deepest.
    EXPECT_EQ(sheet.rowLevels, (QHash<int, int> { { 7, 1 }, { 8, XlsxWriter::kMaxOutlineLevel } }));
    EXPECT_FALSE(sheet.summaryBelow) << "a group folds into the line above it";
    // C6 is the first cell that scrolls, so the headings and both text columns stay in view.
    EXPECT_EQ(sheet.frozenAt, QStringLiteral("C6"));
    // The range runs from the heading row through the last of the three data rows.
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:E8"));
    EXPECT_EQ(sheet.orientation, QStringLiteral("landscape"));
    EXPECT_EQ(sheet.paperSize, QStringLiteral("9"));
    EXPECT_EQ(sheet.printTitleRows, QStringLiteral("$5:$5"));
    EXPECT_TRUE(sheet.fitToWidth);
    EXPECT_EQ(sheet.footer, QStringLiteral("Página &P de &N"));

    // Widths fit the longest value of each column, not the header lines above the table.
    EXPECT_GE(sheet.widths.value(QStringLiteral("A")), double(QString("1.1.1.1.1.1.1.1.1").size()));
    // Column B must lie between the 20 characters of its longest description and the 49 of the
    // company line above the table, which may spill over.
    EXPECT_LT(sheet.widths.value(QStringLiteral("B")),
        double(QString("( 01) EMPRESA DE TESTE COM UM NOME BEM LONGO LTDA").size()));
    EXPECT_GE(sheet.widths.value(QStringLiteral("B")), double(QString("    Ativo Circulante").size()));
    // The width must count the formatted amount, 14 characters, rather than the bare number; the
    // next check keeps the surplus under 5.
    EXPECT_GE(sheet.widths.value(QStringLiteral("E")), double(QString("1.234.567,89 C").size()));
    EXPECT_LT(sheet.widths.value(QStringLiteral("E")), double(QString("1.234.567,89 C").size()) + 5);
}

// With no rows the filter shrinks to the heading row alone, while the freeze still points at the
// row where data would begin.
TEST_F(OutlineWorkbookTest, EmptyTableStillHasItsHeadingsAndFilter)
{
    const QString file = m_dir.filePath(QStringLiteral("vazia.xlsx"));
    {
        OutlineWorkbook book(file, layout());
        book.commit();
    }
    const auto sheets = WorkbookReader::read(file);
    ASSERT_TRUE(sheets);
    const WorkbookSheet &sheet = sheets->first();
    EXPECT_EQ(sheet.cells.value(QStringLiteral("E5")).value.toString(), QStringLiteral("Total"));
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:E5"));
    EXPECT_EQ(sheet.frozenAt, QStringLiteral("C6"));
}

TEST_F(OutlineWorkbookTest, WorkbookNotCommittedLeavesNoFile)
{
    const QString file = m_dir.filePath(QStringLiteral("abandonada.xlsx"));
    {
        OutlineWorkbook book(file, layout());
        // The block ends without commit(), so the destructor has to discard what was written.
        book.addRow(0, { QStringLiteral("1"), QStringLiteral("Ativo") }, { 1.0 });
    }
    EXPECT_FALSE(QFile::exists(file));
    // Hidden files are counted too, so a leftover temporary would fail this.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

} // namespace
