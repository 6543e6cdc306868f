#include "EcdBookWriter.h"
#include "LedgerImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mc {

namespace {

// The generated book passes every check of the importer (its I155 match its lines month by
// month), with exactly the lines asked for, and the same seed gives the same file.
TEST(EcdBookWriterTest, GeneratedBooksImportWithTheLinesAskedFor)
{
    QTemporaryDir folder;
    EcdBookOptions options;
    options.accounts = 400;
    options.lines = 5003;
    options.year = 2023;
    options.seed = 7;
    const QString book = folder.filePath(QStringLiteral("a.txt"));
    EcdBookWriter(options).write(book);
    const ImportSummary summary = LedgerImport::run(book, folder.filePath(QStringLiteral("a.db")));
    EXPECT_EQ(summary.lines, options.lines);
    EXPECT_EQ(summary.accounts, options.accounts);
    EXPECT_TRUE(summary.bookCodesAsClassification);
    EXPECT_GT(summary.openingBalances, 0);

    const QString again = folder.filePath(QStringLiteral("b.txt"));
    EcdBookWriter(options).write(again);
    QFile first(book);
    QFile second(again);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), second.readAll());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList { QStringLiteral("a.db"), QStringLiteral("a.txt"), QStringLiteral("b.txt") }));
}

TEST(EcdBookWriterTest, OptionsOutOfRangeAreNamed)
{
    EcdBookOptions options;
    options.lines = 1;
    EXPECT_TRUE(EcdBookWriter::checkOptions(options).startsWith(QStringLiteral("--linhas")));
    options.lines = 10;
    options.accounts = 4;
    EXPECT_TRUE(EcdBookWriter::checkOptions(options).startsWith(QStringLiteral("--contas")));
}

} // namespace

} // namespace mc
