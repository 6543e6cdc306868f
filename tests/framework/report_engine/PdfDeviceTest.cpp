/*
 * Checks the PDF export from both ends: the finished file is read back with outside tools for
 * size, fonts, text and positions, and failed exports must raise an error and leave an earlier
 * file untouched. The fixture generates one document of 100 rows in a temporary folder, which the
 * tests pass to PdfDevice::write or export through the report's own print(). Failures are provoked
 * by a missing or read-only folder, a tiny file system, a file that runs out of room, a cancel
 * flag and a protected target. Tests that lack the tools or the rights they need are skipped.
 */
#include "PdfDevice.h"
#include "DocumentQuery.h"
#include "Error.h"
#include "FailingFile.h"
#include "PdfTools.h"
#include "SampleReport.h"
#include "SilentAbort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace mc;

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so 210 mm come to about 595 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// An unreadable file gives an empty array, which never equals "previous content", so a lost file
// fails the comparisons below.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the whole content was accepted. The file is closed when the function returns, so
// the export that follows finds it complete.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A folder mounted over itself: read-only, or a tiny tmpfs that fills up. Needs root.
class Mount {
public:
    // Done in two steps: the bind turns the folder into a mount of its own, and the remount then
    // makes just that mount read-only.
    bool readOnlyBind(const QString &dir)
    {
        if (!run({ QStringLiteral("--bind"), dir, dir }))
            return false;
        // Noted before the remount, so the destructor undoes the bind even if the second step
        // fails.
        m_dir = dir;
        return run({ QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), dir });
    }
    bool tinyTmpfs(const QString &dir)
    {
        if (!run({ QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=16k"), QStringLiteral("tmpfs"), dir }))
            return false;
        m_dir = dir;
        return true;
    }
    // A Mount local to a test body goes away before the fixture's temporary folder, which could
    // not remove a folder that is still mounted.
    ~Mount()
    {
        if (!m_dir.isEmpty())
            QProcess::execute(QStringLiteral("umount"), { m_dir });
    }

private:
    // The user is checked first, so without root no mount command is started and the callers
    // simply get false.
    static bool run(const QStringList &arguments)
    {
        return geteuid() == 0 && QProcess::execute(QStringLiteral("mount"), arguments) == 0;
    }
    QString m_dir;
};

class PdfDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sample.addRows(100);
        // A fixed moment, so that the printed "05/03/2024 14:07" can be looked for in the file.
        sample.report->setPrintMoment(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
        document = sample.report->generate();
    }

    QTemporaryDir dir;
    SampleReport sample;
    std::shared_ptr<const ReportDocument> document;
};

TEST_F(PdfDeviceTest, WritesLandscapeA4WithEmbeddedFontsAndTheTextInPlace)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler-utils not installed";
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    sample.report->setDeviceType(QStringLiteral("PDFFile"));
    sample.report->setOutputFileName(pdf);
    sample.report->setShowPrintDialog(false);
    sample.report->print();

    EXPECT_EQ(pdftools::pageCount(pdf), document->pageCount());
    // Landscape A4 is 297 x 210 mm, which is 841.9 x 595.3 points before rounding.
    EXPECT_EQ(pdftools::pageSize(pdf), QStringLiteral("842 x 595 pts (A4)"));
    const QStringList fonts = pdftools::fonts(pdf);
    ASSERT_EQ(fonts.size(), 2) << "regular and bold";
    for (const QString &font : fonts) {
        // Columns are counted from the end, because a font type such as "CID TrueType" contains a
        // space. The last five are embedded, subset, unicode and the two numbers of the object ID.
        const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5);
        EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes"))
            << "embedded: " << font.toStdString();
        EXPECT_TRUE(font.contains(QStringLiteral("Liberation")) || font.contains(QStringLiteral("Arial")))
            << font.toStdString();
    }
    // Only the glyphs used are embedded: two whole Liberation Sans faces weigh over 700 KB.
    EXPECT_LT(QFileInfo(pdf).size(), 100 * 1024);

    const QString text = pdftools::text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Movimento Contábil Mensal")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 3 de 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("05/03/2024 14:07")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fim do relatório")));

    // Right-aligned amounts end at the right edge of their frame; each line at its band's place.
    const auto words = pdftools::words(pdf);
    // The document measures in millimetres and the PDF in points, so the frame's right edge is
    // converted before comparing.
    const double frameRight
        = (SampleReport::kLeft + SampleReport::kAmountLeft + SampleReport::kAmountWidth) * kPointsPerMm;
    const auto amounts = docquery::textsOnPage(*document, 0, QStringLiteral("amount"));
    int matched = 0;
    for (const auto &amount : amounts) {
        for (const auto &word : words) {
            // Words count their pages from 1, while the document's page index starts at 0.
            if (word.page == 1 && word.text == amount.text) {
                EXPECT_NEAR(word.box.right(), frameRight, 0.6) << amount.text.toStdString();
                EXPECT_NEAR(word.box.top(), amount.box.top() * kPointsPerMm, 1.5)
                    << amount.text.toStdString();
                ++matched;
            }
        }
    }
    // Fails if an amount was not found as a word of its own, which the loop alone would pass over.
    EXPECT_EQ(matched, static_cast<int>(amounts.size()));

    const QString png = pdftools::renderPage(pdf, 1, dir.filePath(QStringLiteral("page1")));
    ASSERT_FALSE(png.isEmpty());
    const QImage image(png);
    // 842 * 80 / 72 = 935.6 and 595 * 80 / 72 = 661.1, both rounded up to whole pixels.
    EXPECT_EQ(image.width(), 936); // 842 pt at 80 dpi
    EXPECT_EQ(image.height(), 662);
}

TEST_F(PdfDeviceTest, MissingFolderIsAClearErrorAndWritesNothing)
{
    const QString pdf = dir.filePath(QStringLiteral("nao-existe/report.pdf"));
    try {
        PdfDevice::write(*document, pdf);
        FAIL() << "no error";
    } catch (const Error &error) {
        // The message must name the folder and say, in Portuguese, that it does not exist.
        EXPECT_TRUE(error.message().contains(QStringLiteral("nao-existe"))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("não existe"))) << error.what();
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PdfDeviceTest, EmptyFileNameIsAnError)
{
    EXPECT_THROW(PdfDevice::write(*document, QString()), Error);
}

TEST_F(PdfDeviceTest, OverwritesAnExistingFileWhenTheWriteSucceeds)
{
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(writeFile(pdf, "old"));
    PdfDevice::write(*document, pdf);
    // A PDF file begins with these characters, so the old content has been replaced.
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF-"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("report.pdf") })
        << "no temporary file left";
}

TEST_F(PdfDeviceTest, ReadOnlyFolderIsAnErrorAndTheExistingFileStaysAsItWas)
{
    const QString folder = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("/report.pdf");
    ASSERT_TRUE(writeFile(pdf, "previous content"));
    Mount mount;
    // Permission bits do not stop root, so a read-only mount takes their place there.
    if (geteuid() == 0) {
        if (!mount.readOnlyBind(folder))
            GTEST_SKIP() << "running as root and a read-only bind mount is not permitted here";
    } else {
        // Without write permission no entry can be created in the folder, although the old file
        // itself stays writable.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    EXPECT_THROW(PdfDevice::write(*document, pdf), Error);
    EXPECT_EQ(readAll(pdf), QByteArray("previous content"));
    // Gives the permission back, or the temporary folder could not be emptied at the end.
    if (geteuid() != 0)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(PdfDeviceTest, FullDiskIsAnErrorAndTheExistingFileStaysAsItWas)
{
    const QString folder = dir.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Mount mount;
    if (!mount.tinyTmpfs(folder))
        GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    const QString pdf = folder + QStringLiteral("/report.pdf");
    // The old file lies on the same 16 KB file system, so the export has to fail there without
    // using up the old content.
    ASSERT_TRUE(writeFile(pdf, "previous content"));
    try {
        PdfDevice::write(*document, pdf);
        FAIL() << "a 16 KB disk took the whole report";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(pdf)) << error.what();
    }
    EXPECT_EQ(readAll(pdf), QByteArray("previous content"));
}

TEST_F(PdfDeviceTest, CancelLeavesTheExistingFileAsItWas)
{
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(writeFile(pdf, "previous content"));
    std::atomic_bool cancel { false };
    GenerationOptions control;
    control.cancel = &cancel;
    // The flag is raised from inside the progress call for the first page, so the cancel arrives
    // while the three-page export is under way.
    control.progress = [&cancel](int pages) {
        if (pages == 1)
            cancel = true;
    };
    EXPECT_THROW(PdfDevice::write(*document, pdf, control), SilentAbort);
    EXPECT_EQ(readAll(pdf), QByteArray("previous content"));
}

// The PDF engine does not look at what its writes return: a disk that fills up at any point of
// the file, up to its very last byte, must still fail the export, not leave a cut PDF in place of
// the old one. The room is given in thousandths of the whole file's size.
class PdfDeviceOnAFullDisk : public PdfDeviceTest, public ::testing::WithParamInterface<int> { };

// Exports once in full to learn the size, then again into a file with less room than that. It
// relies on both exports of the same document having the same length.
TEST_P(PdfDeviceOnAFullDisk, RaisesNamingTheFileAndKeepsTheOldOne)
{
    const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
    PdfDevice::write(*document, whole);
    const qint64 size = QFileInfo(whole).size();
    // Removed so that the folder listing at the end can expect a single file.
    ASSERT_TRUE(QFile::remove(whole));
    // For a file of 80,000 bytes, 250 leaves room for 20,000 and 0 for none; 1000 is the special
    // case of one byte too few, 79,999.
    const qint64 room = GetParam() < 1000 ? size * GetParam() / 1000 : size - 1;

    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(writeFile(pdf, "previous content"));
    FailingFile file(pdf, room);
    try {
        PdfDevice::write(*document, file);
        FAIL() << "a disk with room for " << room << " of " << size << " bytes took the whole report";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(pdf)) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("espaço livre"))) << error.what();
    }
    EXPECT_EQ(readAll(pdf), QByteArray("previous content"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot is also
    // noticed.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("report.pdf") });
}

// The parameter becomes part of the test's name, as in "250Permille"; GoogleTest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Room, PdfDeviceOnAFullDisk, ::testing::Values(0, 1, 250, 500, 750, 1000), [](const auto &info) {
        return info.param < 1000 ? std::to_string(info.param) + "Permille" : std::string("AllButTheLastByte");
    });

TEST_F(PdfDeviceTest, ProtectedFileIsRefusedBeforeAnyPageIsMade)
{
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(writeFile(pdf, "previous content"));
    // Only the file is protected and the folder stays writable, so the refusal has to come from
    // the file's own permissions.
    ASSERT_TRUE(QFile::setPermissions(pdf, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    sample.report->setDeviceType(QStringLiteral("PDFFile"));
    sample.report->setOutputFileName(pdf);
    int pages = 0;
    // Counts progress signals; zero at the end shows that print() failed before it reported a
    // page.
    QObject::connect(sample.report.get(), &Report::progress, [&pages](int) { ++pages; });
    EXPECT_THROW(sample.report->print(), Error);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(readAll(pdf), QByteArray("previous content"));
}

} // namespace
