// The runner's workbook read back: it keeps the report's tree and carries the same lines and
// amounts as the CSV of the same run.
#include "EmbeddedFixture.h"
#include "StandardLedger.h"
#include "WorkbookReader.h"

#include <QFile>
#include <QProcess>

namespace mc::test {

namespace {

// One run of the runner and what its workbook must hold: `arguments` go to the program as they
// are, and the other fields are expectations. Adding a case means filling every field by hand,
// since none is worked out from the arguments.
struct WorkbookCase {
    const char *name;
    QStringList arguments;
    bool movement;
    // Accounts roll up into their ancestors: a line whose parent is listed sits at its depth.
    bool rolledUp;
    QStringList months; // oldest first
    // Compared with startsWith, so a case may leave out whatever follows; `options` below is
    // compared whole.
    QString reference; // the start of the reference line
    QString options; // the check marks line
    bool hasLines;
};

// The twelve months that end with the base month, in the order of the workbook's columns C to N.
const QStringList kJune2024
    = { QStringLiteral("JUL/2023"), QStringLiteral("AGO/2023"), QStringLiteral("SET/2023"),
          QStringLiteral("OUT/2023"), QStringLiteral("NOV/2023"), QStringLiteral("DEZ/2023"),
          QStringLiteral("JAN/2024"), QStringLiteral("FEV/2024"), QStringLiteral("MAR/2024"),
          QStringLiteral("ABR/2024"), QStringLiteral("MAI/2024"), QStringLiteral("JUN/2024") };
// The runs of spaces count: the line is compared character by character with cell B5.
const QString kDefaultMarks = QStringLiteral("[  ] Desconsiderar movimento de encerramento do exercício   "
                                             "[X] Imprimir Todos Níveis   [  ] Não Relacionar o Mês Atual   "
                                             "[  ] Relacionar Contas Inativas");

// The widest table has two text columns, twelve months and a total, so column 14 gives O, and the
// cell checked just past it is in P.
QString columnLetter(int column) // from 0, up to Z
{
    return QString(QChar(u'A' + column));
}

// The CSV's lines split into cells, without its header line.
QList<QStringList> csvLines(const QString &file)
{
    // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns void. A
    // file that can't be opened gives an empty list.
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QList<QStringList> lines;
    // SkipEmptyParts drops the empty piece after the final newline. Empty cells survive the split
    // below, so a month without an amount keeps its place in the line.
    const QStringList text = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : text.mid(1))
        lines << line.split(QLatin1Char(';'));
    return lines;
}

class RunnerWorkbookTest : public EmbeddedFixture, public ::testing::WithParamInterface<WorkbookCase> {
protected:
    void SetUp() override
    {
        // Skipping before the base set-up means no database is prepared when workbooks can't be
        // read here; gtest then leaves out the test body too.
        if (!WorkbookReader::unavailableReason().isEmpty())
            GTEST_SKIP() << WorkbookReader::unavailableReason().toStdString();
        EmbeddedFixture::SetUp();
        for (const QString &statement : standardLedger().insertStatements())
            exec(statement);
    }
    // Both formats go through here with the same case arguments and the same database, which is
    // what makes the two files comparable.
    void runTo(const QString &format, const QString &file)
    {
        QProcess process;
        process.start(QStringLiteral(RUNNER),
            QStringList { QStringLiteral("--db"), path(), QStringLiteral("--empresa"), QStringLiteral("1") }
                + GetParam().arguments + QStringList { format, file });
        // False when the program could not start as well as when two minutes run out.
        ASSERT_TRUE(process.waitForFinished(120000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
};

TEST_P(RunnerWorkbookTest, KeepsTheTreeAndTheLinesOfTheCsv)
{
    const WorkbookCase &c = GetParam();
    const QString xlsx = m_dir.filePath(QStringLiteral("relatorio.xlsx"));
    const QString csv = m_dir.filePath(QStringLiteral("relatorio.csv"));
    runTo(QStringLiteral("--xlsx"), xlsx);
    runTo(QStringLiteral("--csv"), csv);
    const QList<QStringList> lines = csvLines(csv);
    // Without this check an empty CSV would pass, since the loop over the lines would have nothing
    // to compare.
    ASSERT_EQ(!lines.isEmpty(), c.hasLines);
    const auto sheets = WorkbookReader::read(xlsx);
    ASSERT_TRUE(sheets);
    const WorkbookSheet &sheet = sheets->first();
    // An absent cell reads as empty text, so the checks that a cell must not exist ask
    // `cells.contains` instead.
    const auto text = [&sheet](const QString &cell) { return sheet.cells.value(cell).value.toString(); };

    // The page header above the table.
    EXPECT_EQ(text(QStringLiteral("A1")),
        c.movement ? QStringLiteral("Movimento Contábil Mensal")
                   : QStringLiteral("Movimento Contábil Mensal (Saldo)"));
    EXPECT_EQ(text(QStringLiteral("A2")), QStringLiteral("Empresa:"));
    EXPECT_TRUE(text(QStringLiteral("B2")).startsWith(QStringLiteral("( 01) ")))
        << text(QStringLiteral("B2")).toStdString();
    EXPECT_EQ(text(QStringLiteral("A3")), QStringLiteral("Filial:"));
    EXPECT_FALSE(text(QStringLiteral("B3")).isEmpty());
    EXPECT_EQ(text(QStringLiteral("A4")), QStringLiteral("Referência:"));
    EXPECT_TRUE(text(QStringLiteral("B4")).startsWith(c.reference))
        << text(QStringLiteral("B4")).toStdString();
    EXPECT_EQ(text(QStringLiteral("A5")), QStringLiteral("Opções:"));
    EXPECT_EQ(text(QStringLiteral("B5")), c.options);

    // The heading row, frozen with everything above it and the two text columns.
    const int heading = 7; // from 1
    QStringList headings { QStringLiteral("Classificação"), QStringLiteral("Descrição") };
    headings += c.months;
    if (c.movement)
        headings << QStringLiteral("Total");
    for (int column = 0; column < headings.size(); ++column)
        EXPECT_EQ(text(columnLetter(column) + QString::number(heading)), headings.at(column)) << column;
    // Nothing may follow the last heading: a balance report has 14 columns, A to N, so O7 must be
    // absent, which also proves there is no Total.
    EXPECT_FALSE(sheet.cells.contains(columnLetter(int(headings.size())) + QString::number(heading)));
    // Freezing at C8 holds rows 1 to 7 and columns A and B in place.
    EXPECT_EQ(sheet.frozenAt, QStringLiteral("C%1").arg(heading + 1));
    // Without lines this equals the heading row, and the filter covers just A7:O7.
    const int last = heading + int(lines.size());
    EXPECT_EQ(sheet.autoFilter,
        QStringLiteral("A%1:%2%3").arg(heading).arg(columnLetter(int(headings.size()) - 1)).arg(last));
    // Ancestors come before their descendants, so the outline's summary row is the one above its
    // group.
    EXPECT_FALSE(sheet.summaryBelow);
    EXPECT_EQ(sheet.orientation, QStringLiteral("landscape"));
    EXPECT_EQ(sheet.paperSize, QStringLiteral("9"));
    // One arg() call fills both %1 marks, giving $7:$7.
    EXPECT_EQ(sheet.printTitleRows, QStringLiteral("$%1:$%1").arg(heading));

    // Line by line, the CSV's texts and amounts; the outline follows the classifications.
    const QString format = c.movement ? QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" _\"")
                                      : QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" \"_D");
    // Gathered over all lines and checked after the loop, so that a report with one sign only
    // can't pass for a test of both.
    bool credit = false;
    bool debit = false;
    QList<QPair<QString, int>> above; // classification and level of the lines above
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList &line = lines.at(i);
        const QString row = QString::number(heading + 1 + i);
        SCOPED_TRACE(line.join(QLatin1Char(';')).toStdString());
        // Fatal, because the cells are read by index below.
        ASSERT_EQ(line.size(), headings.size());
        EXPECT_EQ(text(QStringLiteral("A") + row), line.at(0));
        EXPECT_EQ(text(QStringLiteral("B") + row), line.at(1));
        for (int column = 2; column < line.size(); ++column) {
            const QString cell = columnLetter(column) + row;
            // A month without an amount has no cell at all in the workbook, not a zero.
            if (line.at(column).isEmpty()) {
                EXPECT_FALSE(sheet.cells.contains(cell)) << cell.toStdString();
                continue;
            }
            const WorkbookCell amount = sheet.cells.value(cell);
            EXPECT_EQ(amount.type, QStringLiteral("n")) << cell.toStdString();
            EXPECT_EQ(qRound64(amount.value.toDouble() * 100), qRound64(line.at(column).toDouble() * 100))
                << cell.toStdString();
            EXPECT_EQ(amount.numberFormat, format) << cell.toStdString();
            credit = credit || amount.value.toDouble() < 0;
            debit = debit || amount.value.toDouble() > 0;
        }
        const int level = sheet.rowLevels.value(heading + 1 + i);
        // For 1.1.01 the parent is 1.1 and the depth 2; for 1 the parent is empty and the depth 0.
        const QString parentKey = line.at(0).section(QLatin1Char('.'), 0, -2);
        const int depth = int(line.at(0).count(QLatin1Char('.')));
        // Searched from the end, so the nearest match above wins.
        const auto parentLine
            = std::find_if(above.rbegin(), above.rend(), [&](const auto &p) { return p.first == parentKey; });
        if (parentKey.isEmpty()) {
            EXPECT_EQ(level, 0);
        } else if (parentLine != above.rend()) {
            EXPECT_EQ(level, parentLine->second + 1);
            if (c.rolledUp) {
                EXPECT_EQ(level, depth);
            }
        } else {
            // A parent left out (its months cancel, or no roll-up): never deeper than the depth.
            EXPECT_LT(level, depth);
        }
        // A line folds into the nearest line above it one level up, which must be its ancestor.
        if (level > 0) {
            // Spreadsheets group rows by level and position alone, so the row found here is the
            // one whose button would hide this line.
            auto fold = std::find_if(
                above.rbegin(), above.rend(), [&](const auto &p) { return p.second == level - 1; });
            ASSERT_NE(fold, above.rend());
            // The added dot keeps 1.1 from passing as an ancestor of 1.10.
            EXPECT_TRUE(line.at(0).startsWith(fold->first + QLatin1Char('.'))) << fold->first.toStdString();
        }
        // Added after the checks, so a line never finds itself among those above.
        above << qMakePair(line.at(0), level);
    }
    // The guard also protects max_element, whose result can't be dereferenced for an empty list.
    if (c.hasLines) {
        EXPECT_TRUE(credit && debit) << "both signs are in the standard ledger's report";
        // Column B must be at least as many characters wide as the longest description.
        EXPECT_GE(sheet.widths.value(QStringLiteral("B")),
            double(std::max_element(lines.begin(), lines.end(),
                [](const QStringList &a, const QStringList &b) { return a.at(1).size() < b.at(1).size(); })
                       ->at(1)
                       .size()));
    }
}

// The lambda at the end turns each `name` into part of the test's name, so names must be unique
// and made of letters and digits. The replacements work on a copy of the default marks and include
// the word after the brackets, because the brackets alone would match several marks.
INSTANTIATE_TEST_SUITE_P(Cases, RunnerWorkbookTest,
    ::testing::Values(WorkbookCase { "MovementAllLevels", { "--mes", "6", "--ano", "2024" }, true, true,
                          kJune2024, QStringLiteral("Junho     de 2024"), kDefaultMarks, true },
        WorkbookCase { "BalanceAllLevels", { "--mes", "6", "--ano", "2024", "--tipo", "saldo" }, false, true,
            kJune2024, QStringLiteral("Junho     de 2024"), kDefaultMarks, true },
        // Each account with its own lines only: accounts whose parents are not listed stay at the
        // top instead of folding into an unrelated line.
        WorkbookCase { "MovementWithoutRollUp", { "--mes", "6", "--ano", "2024", "--sem-todos-niveis" }, true,
            false, kJune2024, QStringLiteral("Junho     de 2024"),
            QString(kDefaultMarks).replace(QStringLiteral("[X] Imprimir"), QStringLiteral("[  ] Imprimir")),
            true },
        WorkbookCase { "MovementToLevelTwoWithOptions",
            { "--mes", "6", "--ano", "2024", "--nivel", "2", "--desconsiderar-encerramento",
                "--contas-inativas" },
            true, true, kJune2024, QStringLiteral("Junho     de 2024  - Opções : [Imprimir até o nível 2]"),
            QString(kDefaultMarks)
                .replace(QStringLiteral("[  ] Desconsiderar"), QStringLiteral("[X] Desconsiderar"))
                .replace(QStringLiteral("[  ] Relacionar"), QStringLiteral("[X] Relacionar")),
            true },
        // The window of a January base month spans two years; no entries there gives headings only.
        WorkbookCase { "JanuaryWithoutEntries", { "--mes", "1", "--ano", "2031" }, true, true,
            { "FEV/2030", "MAR/2030", "ABR/2030", "MAI/2030", "JUN/2030", "JUL/2030", "AGO/2030", "SET/2030",
                "OUT/2030", "NOV/2030", "DEZ/2030", "JAN/2031" },
            QStringLiteral("Janeiro   de 2031"), kDefaultMarks, false }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

} // namespace mc::test
