/*
 * Tests the workbook writer by its results: files are written into a temporary folder, then read
 * back through WorkbookReader or as raw XML, and the folder is listed for leftovers. Most writers
 * live in an inner block, so they are destroyed before the file is examined. The failure tests put
 * a known file in place first and check that a dropped, refused or failed write leaves its
 * contents and the folder as they were. Tests that need the Python reader or a special mount skip
 * themselves where it is not available.
 */
#include "XlsxWriter.h"
#include "Error.h"
#include "MountedFolder.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <limits>

using namespace mc;

namespace {

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper function it
// would end the helper and the test would run on. The do/while lets it be used as one statement
// with a semicolon.
#define REQUIRE_READER()                                                                                     \
    do {                                                                                                     \
        if (!WorkbookReader::unavailableReason().isEmpty())                                                  \
            GTEST_SKIP() << WorkbookReader::unavailableReason().toStdString();                               \
    } while (false)

// A file that cannot be opened gives empty bytes, so a comparison with the expected contents fails
// for a missing file as well.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertions return from this helper alone: a failure is recorded, but the calling test goes
// on.
void writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    ASSERT_EQ(file.write(data), data.size());
}

// Hidden files are listed too, so a temporary file with a leading dot counts as a leftover.
// Sorting by name makes the list comparable.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The process-wide locale switched to Brazilian Portuguese, as QApplication does under
// LANG=pt_BR.UTF-8, and put back afterwards.
class CommaLocale {
public:
    // With nullptr setlocale only asks for the current locale. The string it returns belongs to
    // the C library and may be overwritten by the next call, so it is copied into a QByteArray
    // before the locale changes.
    CommaLocale()
        : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        // A null result means the locale is not installed and the current one was left alone;
        // active() then reports false and the test can skip.
        m_active = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, m_previous.constData()); }
    bool active() const { return m_active; }

private:
    QByteArray m_previous;
    bool m_active = false;
};

// The raw XML of the first worksheet, as stored in the file.
QByteArray firstSheetXml(const QString &fileName)
{
    // Goes through Python's zipfile instead of openpyxl, so the digits are seen exactly as stored
    // and not after parsing. If Python fails the result is empty, and a search in it finds
    // nothing.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral(
                "import sys, zipfile; "
                "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml'))"),
            fileName });
    python.waitForFinished();
    return python.readAllStandardOutput();
}

TEST(XlsxWriter, WritesTypedCellsSheetNamesAndWidthsAReaderSees)
{
    REQUIRE_READER();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("book.xlsx"));
    {
        XlsxWriter writer(name);
        // The returned index names the sheet in the later calls. Rows and columns count from 0, so
        // (first, 1, 2) is the cell the reader calls C2.
        const int first = writer.addWorksheet(QStringLiteral("Relatório"));
        // Added without a name, as the second sheet; the reader must find it as "Sheet2".
        writer.addWorksheet();
        writer.writeText(first, 0, 0, QStringLiteral("Descrição"));
        writer.writeNumber(first, 1, 0, 1234.5);
        // A time of midnight is expected to give the plain date format dd/mm/yyyy, while the next
        // cell must keep its 10:30:05.
        writer.writeDateTime(first, 1, 1, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        writer.writeDateTime(first, 1, 2, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)));
        writer.writeDateTime(first, 1, 3, QDateTime(QDate(1850, 1, 2), QTime(0, 0)));
        writer.writeNumber(first, 2, 0, 1234.5, QStringLiteral("#,##0.00"));
        writer.writeNumber(first, 2, 1, std::numeric_limits<double>::quiet_NaN());
        writer.setColumnWidth(first, 1, 20);
        // Far above kMaxColumnWidth: the width read back must have been brought down to that
        // limit.
        writer.setColumnWidth(first, 2, 1000);
        writer.commit();
    }
    const auto sheets = WorkbookReader::read(name);
    ASSERT_TRUE(sheets);
    // An assertion, not an expectation, because the at() calls below need both sheets to exist.
    ASSERT_EQ(sheets->size(), 2);
    EXPECT_EQ(sheets->at(0).name, QStringLiteral("Relatório"));
    EXPECT_EQ(sheets->at(1).name, QStringLiteral("Sheet2"));
    const WorkbookSheet &sheet = sheets->at(0);
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A1")).value.toString(), QStringLiteral("Descrição"));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A2")).type, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(sheet.cells.value(QStringLiteral("A2")).value.toDouble(), 1234.5);
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A2")).numberFormat, QStringLiteral("General"));
    EXPECT_DOUBLE_EQ(sheet.cells.value(QStringLiteral("A3")).value.toDouble(), 1234.5);
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A3")).numberFormat, QStringLiteral("#,##0.00"));
    // No notation for a number that is not one: kept as text, the file stays readable.
    EXPECT_EQ(sheet.cells.value(QStringLiteral("B3")).type, QStringLiteral("s"));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("B2")).type, QStringLiteral("d"));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("B2")).value.toDateTime(),
        QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("B2")).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("C2")).value.toDateTime(),
        QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)));
    // Before the workbook's calendar: kept readable as text.
    EXPECT_EQ(sheet.cells.value(QStringLiteral("D2")).type, QStringLiteral("s"));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("D2")).value.toString(), QStringLiteral("02/01/1850"));
    // The stored width includes the reader's padding of under one character.
    EXPECT_GE(sheet.widths.value(QStringLiteral("B")), 20.0);
    EXPECT_LT(sheet.widths.value(QStringLiteral("B")), 21.0);
    EXPECT_LT(sheet.widths.value(QStringLiteral("C")), XlsxWriter::kMaxColumnWidth + 1);
    // No width was set for column A, so it keeps the standard width and is absent from the hash.
    EXPECT_FALSE(sheet.widths.contains(QStringLiteral("A")));
    // The workbook alone is in the folder: whatever the writer used on the way has to be gone.
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("book.xlsx") });
}

TEST(XlsxWriter, NumbersKeepAPointUnderACommaLocale)
{
    REQUIRE_READER();
    // Declared before the writer's block, so the comma locale is still in force after the writer
    // is gone. That lets the test tell a restored locale from one left with a point.
    const CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "the pt_BR.UTF-8 locale is not generated on this machine";
    // Without a comma in force the rest of the test would pass and prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("numbers.xlsx"));
    {
        XlsxWriter writer(name);
        const int sheet = writer.addWorksheet(QStringLiteral("N"));
        writer.writeNumber(sheet, 0, 0, 1234.5);
        writer.writeNumber(sheet, 0, 1, -0.001);
        writer.setColumnWidth(sheet, 0, 12.5);
        // Inside the writer's lifetime the thread formats numbers with a point.
        EXPECT_STREQ(std::localeconv()->decimal_point, ".");
        writer.commit();
    }
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the thread's locale was not restored";
    // Checked in the raw XML because the notation itself matters: a locale-formatted number would
    // be stored as 1234,5.
    EXPECT_TRUE(firstSheetXml(name).contains("<v>1234.5</v>")) << firstSheetXml(name).toStdString();
    const auto sheets = WorkbookReader::read(name);
    ASSERT_TRUE(sheets);
    EXPECT_DOUBLE_EQ(sheets->at(0).cells.value(QStringLiteral("A1")).value.toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(sheets->at(0).cells.value(QStringLiteral("B1")).value.toDouble(), -0.001);
    // Widths are written as decimal numbers too, so 12.5 must come through the comma locale just
    // like the cell values.
    EXPECT_GE(sheets->at(0).widths.value(QStringLiteral("A")), 12.5);
}

// One text as handed to the writer and as the reader must return it; the name becomes part of the
// test's name.
struct TextCase {
    const char *name;
    QString written;
    QString read;
};

// Letters a to z over and over: place 25 is "z" and place 26 is "a" again. Neighbouring places
// differ, so text that was shifted or cut at the wrong place does not compare equal.
QString longText(int size)
{
    QString text;
    text.reserve(size);
    for (int i = 0; i < size; ++i)
        text.append(QChar(QLatin1Char('a' + i % 26)));
    return text;
}

// One character beyond the 16-bit range, so it takes two QChars, a surrogate pair. It must stand
// before kTexts, which uses it while both are initialised in file order.
const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");

// The NUL case passes its length, 3, since the text would otherwise end at the NUL. In the last
// case the pair takes places 32761 and 32762 counted from 0: a cut after 32762 units would keep
// its first half alone, so the expected text stops at 32761 and loses the whole pair.
const TextCase kTexts[] = {
    { "NulIsRemoved", QString::fromUtf16(u"a\u0000b", 3), QStringLiteral("ab") },
    { "InvalidBytesBecomeReplacementCharacters", QString::fromUtf8("ok \xFF\xFE!"),
        QString::fromUtf8("ok \xEF\xBF\xBD\xEF\xBF\xBD!") },
    { "LoneSurrogateBecomesReplacementCharacter", QString(QChar(0xD800)) + QStringLiteral("x"),
        QString(QChar::ReplacementCharacter) + QStringLiteral("x") },
    { "PairedSurrogatesStay", kSmile + QStringLiteral("!"), kSmile + QStringLiteral("!") },
    { "NonCharactersBecomeReplacementCharacters",
        QString(QChar(0xFFFF)) + QStringLiteral("x") + QChar(0xFFFE),
        QString(QChar::ReplacementCharacter) + QStringLiteral("x") + QChar(QChar::ReplacementCharacter) },
    { "TextAtTheLimitStaysWhole", longText(XlsxWriter::kMaxCellText), longText(XlsxWriter::kMaxCellText) },
    { "LongerTextIsCutWithAMarker", longText(40000),
        longText(XlsxWriter::kMaxCellText - XlsxWriter::cutMarker().size()) + XlsxWriter::cutMarker() },
    { "CutNeverSplitsASurrogatePair", longText(32761) + kSmile + longText(100),
        longText(32761) + XlsxWriter::cutMarker() },
};

class XlsxWriterText : public ::testing::TestWithParam<TextCase> { };

// The second cell shows that an awkward text in the first does not damage what follows it in the
// sheet.
TEST_P(XlsxWriterText, IsWrittenAsValidTextAReaderOpens)
{
    REQUIRE_READER();
    const TextCase &c = GetParam();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("text.xlsx"));
    {
        XlsxWriter writer(name);
        const int sheet = writer.addWorksheet(QStringLiteral("T"));
        writer.writeText(sheet, 0, 0, c.written);
        writer.writeText(sheet, 1, 0, QStringLiteral("depois"));
        writer.commit();
    }
    const auto sheets = WorkbookReader::read(name);
    ASSERT_TRUE(sheets);
    const QString read = sheets->at(0).cells.value(QStringLiteral("A1")).value.toString();
    // Compared separately so that a wrong cut shows up as two lengths.
    EXPECT_EQ(read.size(), c.read.size());
    // EXPECT_EQ would print both texts, tens of thousands of characters; this prints the last 12,
    // where the cut marker stands.
    EXPECT_TRUE(read == c.read) << "ends with: " << read.right(12).toStdString();
    EXPECT_EQ(sheets->at(0).cells.value(QStringLiteral("A2")).value.toString(), QStringLiteral("depois"));
}

// The case name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, XlsxWriterText, ::testing::ValuesIn(kTexts),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// The writer's block ends without commit(), so its destructor has to discard the work.
TEST(XlsxWriter, WriterDroppedBeforeCommitLeavesTheOldFileAndNoTemporary)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("keep.xlsx"));
    writeFile(name, "old contents");
    {
        XlsxWriter writer(name);
        const int sheet = writer.addWorksheet(QStringLiteral("S"));
        writer.writeText(sheet, 0, 0, QStringLiteral("new"));
    }
    EXPECT_EQ(contents(name), QByteArray("old contents"));
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("keep.xlsx") });
}

TEST(XlsxWriter, RowsBeyondTheSheetsLimitRaiseInsteadOfVanishing)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("rows.xlsx"));
    XlsxWriter writer(name);
    const int sheet = writer.addWorksheet(QStringLiteral("S"));
    // Rows count from 0 and a sheet holds 1,048,576 of them, so the last valid index is 1048575
    // and this is the first one outside.
    EXPECT_THROW(writer.writeNumber(sheet, 1048576, 0, 1.0), Error);
    // Square brackets are not allowed in a worksheet's name.
    EXPECT_THROW(writer.addWorksheet(QStringLiteral("bad[name]")), Error);
}

TEST(XlsxWriter, MissingFolderRaisesAndCreatesNothing)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("missing/book.xlsx"));
    // The variable needs its own name: the statement XlsxWriter(name) would declare a new variable
    // called name instead of opening the file.
    EXPECT_THROW(XlsxWriter writer(name), Error);
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(XlsxWriter, ReadOnlyFolderRaisesAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("keep.xlsx"));
    // Written before the folder becomes read-only; afterwards the helper could not create the
    // file.
    writeFile(name, "old contents");
    QString whyNot;
    const auto readOnly = MountedFolder::make(MountedFolder::Kind::ReadOnly, dir.path(), &whyNot);
    if (!readOnly)
        GTEST_SKIP() << whyNot.toStdString();
    EXPECT_THROW(XlsxWriter writer(name), Error);
    EXPECT_EQ(contents(name), QByteArray("old contents"));
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("keep.xlsx") });
}

TEST(XlsxWriter, FullDiskRaisesOnCommitAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    QString whyNot;
    // Mounted before the old file is written, the reverse of the read-only test, because here the
    // file has to lie in the small folder. The handle is held until the end of the test.
    const auto tiny = MountedFolder::make(MountedFolder::Kind::Tiny16k, dir.path(), &whyNot);
    if (!tiny)
        GTEST_SKIP() << whyNot.toStdString();
    const QString name = dir.filePath(QStringLiteral("keep.xlsx"));
    writeFile(name, "old contents");
    XlsxWriter writer(name);
    const int sheet = writer.addWorksheet(QStringLiteral("S"));
    // Random text does not compress: far more than the 16 KiB the folder holds.
    QRandomGenerator random(7);
    for (int row = 0; row < 2000; ++row)
        writer.writeText(sheet, row, 0,
            QString::number(random.generate64(), 36) + QString::number(random.generate64(), 36));
    // The write calls above stand outside any EXPECT_THROW, so the error has to come from commit()
    // and not from them.
    EXPECT_THROW(writer.commit(), Error);
    EXPECT_EQ(contents(name), QByteArray("old contents"));
    // The writer is still alive here, so a failed commit must clear up its temporary file itself
    // instead of leaving that to the destructor.
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("keep.xlsx") });
}

} // namespace
