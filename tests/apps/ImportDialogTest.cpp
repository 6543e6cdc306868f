#include "ImportDialog.h"
#include "SampleBook.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mc::test {

namespace {

// The import runs on its own thread while the dialog's event loop goes on; the bar ends full.
TEST(ImportDialogTest, ImportsWithProgressAndClosesWithTheSummary)
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("livro.txt"));
    SampleBook::load(QStringLiteral("comercio-2024.txt")).write(book, SampleBook::Encoding::Latin1);
    ImportDialog dialog(book, folder.filePath(QStringLiteral("livros.db")));
    QSignalSpy finished(&dialog, &ImportDialog::finished);
    dialog.show();
    dialog.start();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(dialog.outcome(), ImportDialog::Outcome::Imported);
    EXPECT_TRUE(dialog.message().contains(QStringLiteral("Lançamentos: 5 (1 de encerramento), 12 partidas")))
        << dialog.message().toStdString();
    QTest::qWait(50);
    EXPECT_EQ(dialog.progress(), 1000);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Cancel, the close box and Esc stop the import, which rolls back; the dialog waits for it.
TEST(ImportDialogTest, CancelStopsTheImportAndKeepsTheDatabase)
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("livros.db"));
    const QString small = folder.filePath(QStringLiteral("2025.txt"));
    SampleBook::load(QStringLiteral("comercio-2025.txt")).write(small, SampleBook::Encoding::Latin1);
    {
        ImportDialog first(small, database);
        QSignalSpy finished(&first, &ImportDialog::finished);
        first.start();
        ASSERT_TRUE(finished.wait(60000));
        ASSERT_EQ(first.outcome(), ImportDialog::Outcome::Imported) << first.message().toStdString();
    }
    const QByteArray before = fileChecksum(database);
    SampleBook big = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    QList<QByteArray> entries;
    for (int i = 0; i < 200000; ++i)
        entries.append("|I075|" + QByteArray::number(i) + "|Histórico padronizado|");
    big.insertAfter(5, entries);
    const QString book = folder.filePath(QStringLiteral("grande.txt"));
    big.write(book, SampleBook::Encoding::Latin1);

    ImportDialog dialog(book, database);
    QSignalSpy finished(&dialog, &ImportDialog::finished);
    dialog.show();
    dialog.start();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays until the import has stopped";
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(dialog.outcome(), ImportDialog::Outcome::Cancelled);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(fileChecksum(database), before);
}

TEST(ImportDialogTest, AnInvalidFileIsNamedWithItsLine)
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("livro.txt"));
    SampleBook::load(QStringLiteral("comercio-2024.txt"))
        .removeLine(72)
        .write(book, SampleBook::Encoding::Latin1);
    ImportDialog dialog(book, folder.filePath(QStringLiteral("livros.db")));
    QSignalSpy finished(&dialog, &ImportDialog::finished);
    dialog.start();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(dialog.outcome(), ImportDialog::Outcome::InvalidFile);
    EXPECT_TRUE(dialog.message().startsWith(
        QStringLiteral("Linha 72: o arquivo termina sem o registro de encerramento 9999")))
        << dialog.message().toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("livros.db"))));
}

} // namespace

} // namespace mc::test
