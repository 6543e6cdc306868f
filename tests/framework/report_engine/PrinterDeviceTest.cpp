/*
 * Prints sample reports through PrinterDevice against a real CUPS scheduler and reads the
 * resulting PDF back with poppler's tools. The fixture skips its tests when the scheduler or the
 * file queue is absent. Lambdas that change the QPrinter and return true or false take the place
 * of the print dialog. Queue jobs are converted in the background into one shared file, so a test
 * deletes that file before printing and waits for it afterwards. Queues that refuse or hold jobs
 * are created for a single test, and the last test runs in a process of its own that reaches no
 * scheduler.
 */
#include "PrinterDevice.h"
#include "Error.h"
#include "MountedFolder.h"
#include "PdfTools.h"
#include "SampleReport.h"
#include "SilentAbort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace mc;

namespace {

// The queues scripts/cups-start.sh creates.
const QString kFileQueue = QStringLiteral("PDFFILE");
const QString kPrintedFile = QStringLiteral("/tmp/mc-printed.pdf");

// Returns standard output followed by standard error. The exit code is -1 when the program did not
// start, crashed or was still running after 30 seconds, so a caller that compares it with 0 treats
// all of these as failure.
QString lp(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The C locale keeps the tools' messages in English; schedulerRunning() compares one of them
    // literally.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The whole output has to match, so a missing lpstat, which yields no output, counts as no
// scheduler.
bool schedulerRunning()
{
    return lp(QStringLiteral("lpstat"), { QStringLiteral("-r") }).trimmed()
        == QLatin1String("scheduler is running");
}

// The scheduler converts and writes a job on its own time: wait until the queue is empty and the
// file is there, for a minute at most.
bool waitForPrintedFile()
{
    for (int i = 0; i < 600; ++i) {
        const bool queued
            = !lp(QStringLiteral("lpstat"), { QStringLiteral("-o"), kFileQueue }).trimmed().isEmpty();
        // Neither half is enough alone: an empty queue does not show that a file was written, and
        // a file with some bytes may still be growing while its job is listed. size() is 0 for a
        // missing file. A file left by an earlier job would pass at once, so callers delete it
        // before they print.
        if (!queued && QFileInfo(kPrintedFile).size() > 0)
            return true;
        QThread::msleep(100);
    }
    return false;
}

// A queue of its own for a test, removed afterwards.
class ThrowawayQueue {
public:
    // After -p, the -E option enables the queue and lets it accept jobs, so a test starts from a
    // working queue and then breaks one thing. Whatever is printed goes to /dev/null. lpadmin
    // fails without sufficient rights; created() reports that and the tests skip.
    explicit ThrowawayQueue(const QString &name)
        : m_name(name)
    {
        int code = 0;
        lp(QStringLiteral("lpadmin"),
            { QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file:///dev/null"), QStringLiteral("-m"),
                QStringLiteral("lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd") },
            &code);
        m_created = code == 0;
    }
    // Runs on an early return from an ASSERT or a skip as well, so the queue does not outlive its
    // test. The removal is also tried when creation failed; its result is ignored.
    ~ThrowawayQueue() { lp(QStringLiteral("lpadmin"), { QStringLiteral("-x"), m_name }); }
    bool created() const { return m_created; }

private:
    QString m_name;
    bool m_created = false;
};

class PrinterDeviceTest : public ::testing::Test {
protected:
    // A skip here keeps GoogleTest from running the test body, so document is null only where no
    // body uses it.
    void SetUp() override
    {
        if (!schedulerRunning())
            GTEST_SKIP() << "no CUPS scheduler: run scripts/cups-start.sh";
        if (QPrinterInfo::printerInfo(kFileQueue).isNull())
            GTEST_SKIP() << "queue " << kFileQueue.toStdString() << " missing: run scripts/cups-start.sh";
        sample.addRows(3);
        document = sample.report->generate();
    }

    void expectError(const PrinterSettings &settings, const QStringList &fragments)
    {
        expectErrorFor(*document, settings, fragments);
    }
    // The message has to contain every fragment, in whatever order. FAIL() returns from this
    // helper only, so the calling test goes on to its remaining checks.
    void expectErrorFor(
        const ReportDocument &printed, const PrinterSettings &settings, const QStringList &fragments)
    {
        try {
            PrinterDevice::print(printed, settings);
            FAIL() << "no error";
        } catch (const Error &error) {
            for (const QString &fragment : fragments)
                EXPECT_TRUE(error.message().contains(fragment))
                    << error.what() << " lacks " << fragment.toStdString();
        }
    }

    SampleReport sample;
    std::shared_ptr<const ReportDocument> document;
};

// Goes through Report::print() with the device chosen by name, where the other tests call
// PrinterDevice directly. Finding accented words and a formatted amount shows that the text
// survives the queue's conversion as text that can be searched.
TEST_F(PrinterDeviceTest, PrintsThroughARealQueueAndTheTextComesBack)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler-utils not installed";
    QFile::remove(kPrintedFile);
    sample.report->setDeviceType(QStringLiteral("Printer"));
    sample.report->setPrinterName(kFileQueue);
    sample.report->setShowPrintDialog(false);
    sample.report->print();

    ASSERT_TRUE(waitForPrintedFile()) << "the job did not come out of the queue";
    const QString text = pdftools::text(kPrintedFile);
    EXPECT_TRUE(text.contains(QStringLiteral("Movimento Contábil Mensal"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3.001,50")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de 1")));
    EXPECT_EQ(pdftools::pageCount(kPrintedFile), 1);
}

// Two full pages and one more row make three pages, of which the callback picks only the second.
// The output has one page but still reads "Página 2 de 3": page numbers belong to the document,
// not to the printed selection.
TEST_F(PrinterDeviceTest, PageRangeChosenInTheDialogIsHonoured)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler-utils not installed";
    SampleReport longer;
    longer.addRows(SampleReport::rowsPerPage() * 2 + 1);
    const auto threePages = longer.report->generate();
    ASSERT_EQ(threePages->pageCount(), 3);
    QFile::remove(kPrintedFile);
    PrinterSettings settings { kFileQueue, true,
        [](QPrinter &printer) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 2);
            return true;
        },
        QStringLiteral("Report") };
    PrinterDevice::print(*threePages, settings);
    ASSERT_TRUE(waitForPrintedFile());
    EXPECT_EQ(pdftools::pageCount(kPrintedFile), 1);
    const QString text = pdftools::text(kPrintedFile);
    EXPECT_TRUE(text.contains(QStringLiteral("Página 2 de 3"))) << text.toStdString();
}

// The error must name the printer that was asked for; falling back to a default queue would send
// the report to the wrong place.
TEST_F(PrinterDeviceTest, UnknownPrinterIsAClearErrorNotAnotherPrinter)
{
    expectError(PrinterSettings { QStringLiteral("NAO_EXISTE"), false, {}, QStringLiteral("Report") },
        { QStringLiteral("NAO_EXISTE"), QStringLiteral("não existe") });
}

// The queue exists but refuses new jobs. The reason handed to cupsreject has to reappear in the
// error, so the user learns why and not only that printing failed.
TEST_F(PrinterDeviceTest, QueueRejectingJobsIsAnErrorNamingTheCause)
{
    ThrowawayQueue queue(QStringLiteral("MC_REJECTING"));
    if (!queue.created())
        GTEST_SKIP() << "cannot add a print queue here (lpadmin needs root or the lpadmin group)";
    lp(QStringLiteral("cupsreject"),
        { QStringLiteral("-r"), QStringLiteral("fila em manutencao"), QStringLiteral("MC_REJECTING") });
    expectError(PrinterSettings { QStringLiteral("MC_REJECTING"), false, {}, QStringLiteral("Report") },
        { QStringLiteral("MC_REJECTING"), QStringLiteral("não está aceitando trabalhos"),
            QStringLiteral("fila em manutencao") });
}

// A stopped queue still accepts jobs and merely holds them, so submitting would look like success
// while nothing is printed. That is why this state has to be an error too.
TEST_F(PrinterDeviceTest, DisabledQueueIsAnErrorNamingTheCause)
{
    ThrowawayQueue queue(QStringLiteral("MC_STOPPED"));
    if (!queue.created())
        GTEST_SKIP() << "cannot add a print queue here (lpadmin needs root or the lpadmin group)";
    lp(QStringLiteral("cupsdisable"),
        { QStringLiteral("-r"), QStringLiteral("sem papel"), QStringLiteral("MC_STOPPED") });
    expectError(PrinterSettings { QStringLiteral("MC_STOPPED"), false, {}, QStringLiteral("Report") },
        { QStringLiteral("MC_STOPPED"), QStringLiteral("está parada"), QStringLiteral("sem papel") });
}

// The callback must receive a printer already set to the configured queue. Its false ends the run
// with SilentAbort, which is distinct from an error to be shown, and it may be asked only once.
TEST_F(PrinterDeviceTest, PrintDialogIsAskedAndItsCancelEndsQuietly)
{
    int asked = 0;
    PrinterSettings settings { kFileQueue, true,
        [&asked](QPrinter &printer) {
            ++asked;
            EXPECT_EQ(printer.printerName(), kFileQueue);
            return false;
        },
        QStringLiteral("Report") };
    EXPECT_THROW(PrinterDevice::print(*document, settings), SilentAbort);
    EXPECT_EQ(asked, 1);
}

// The configured queue is fine and only the callback switches to the rejecting one, so a check
// made before the dialog would miss it. The queue has to be examined again after the choice.
TEST_F(PrinterDeviceTest, DialogThatChoosesARejectingQueueIsCaughtToo)
{
    ThrowawayQueue queue(QStringLiteral("MC_CHOSEN"));
    if (!queue.created())
        GTEST_SKIP() << "cannot add a print queue here (lpadmin needs root or the lpadmin group)";
    lp(QStringLiteral("cupsreject"), { QStringLiteral("MC_CHOSEN") });
    PrinterSettings settings { kFileQueue, true,
        [](QPrinter &printer) {
            printer.setPrinterName(QStringLiteral("MC_CHOSEN"));
            return true;
        },
        QStringLiteral("Report") };
    expectError(settings, { QStringLiteral("MC_CHOSEN"), QStringLiteral("não está aceitando") });
}

// "Print to file" in the print dialog: the chosen file is written like any PDF file, whole or
// not at all, over an earlier file only when complete.
class PrintToFile : public PrinterDeviceTest {
protected:
    // The file name is captured by value because the lambda is called after this function has
    // returned. Pages 2 to 3 are chosen so that a file holding the whole document is told apart
    // from the selection.
    PrinterSettings toFile(const QString &fileName)
    {
        return { kFileQueue, true,
            [fileName](QPrinter &printer) {
                printer.setOutputFileName(fileName);
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(2, 3);
                return true;
            },
            QStringLiteral("Report") };
    }
    void SetUp() override
    {
        // A skip in the base SetUp() returns only from that function; the lines below still run,
        // and then the test body is left out.
        PrinterDeviceTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        longer.addRows(SampleReport::rowsPerPage() * 3 + 1);
        fourPages = longer.report->generate();
        ASSERT_EQ(fourPages->pageCount(), 4);
    }
    // An unreadable file and an empty one both give an empty array, and neither equals the "old"
    // that the tests expect.
    static QByteArray contents(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeOld(const QString &fileName)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    }

    QTemporaryDir folder;
    SampleReport longer;
    std::shared_ptr<const ReportDocument> fourPages;
};

// The old file is replaced by two of the four pages. Listing hidden files as well shows that no
// temporary file stays beside the result.
TEST_F(PrintToFile, WritesTheChosenPagesIntoTheFile)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler-utils not installed";
    const QString pdf = folder.filePath(QStringLiteral("impresso.pdf"));
    writeOld(pdf);
    PrinterDevice::print(*fourPages, toFile(pdf));
    EXPECT_EQ(pdftools::pageCount(pdf), 2);
    const QString text = pdftools::text(pdf);
    EXPECT_TRUE(
        text.contains(QStringLiteral("Página 2 de 4")) && text.contains(QStringLiteral("Página 3 de 4")))
        << text.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("impresso.pdf") });
}

// Writing must run out of space part way and still leave the earlier file as it was, with no
// partial file next to it. Where the small file system cannot be set up, whyNot gives the reason
// for skipping.
TEST_F(PrintToFile, AFullDiskKeepsTheOldFile)
{
    const QString full = folder.filePath(QStringLiteral("cheio"));
    ASSERT_TRUE(QDir().mkpath(full));
    QString whyNot;
    const auto tiny = MountedFolder::tiny(8, full, &whyNot);
    if (!tiny)
        GTEST_SKIP() << whyNot.toStdString();
    const QString pdf = full + QStringLiteral("/impresso.pdf");
    writeOld(pdf);
    expectErrorFor(*fourPages, toFile(pdf), { pdf, QStringLiteral("não há espaço livre no disco") });
    EXPECT_EQ(contents(pdf), QByteArray("old"));
    EXPECT_EQ(
        QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("impresso.pdf") });
}

// Replacing a file by renaming needs write permission on the folder, not on the file, so the
// file's own protection has to be checked for the refusal to happen.
TEST_F(PrintToFile, AProtectedFileIsRefused)
{
    const QString pdf = folder.filePath(QStringLiteral("impresso.pdf"));
    writeOld(pdf);
    ASSERT_TRUE(QFile::setPermissions(pdf, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    expectErrorFor(*fourPages, toFile(pdf), { pdf, QStringLiteral("protegido contra gravação") });
    EXPECT_EQ(contents(pdf), QByteArray("old"));
}

TEST(PrinterWithoutScheduler, NoPrinterAvailableIsAClearError)
{
    // The threadsafe style starts the test program anew for the child, so no connection or printer
    // list from earlier tests is carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process that reaches no scheduler at all.
    EXPECT_EXIT(
        {
            qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
            SampleReport sample;
            const auto document = sample.report->generate();
            try {
                PrinterDevice::print(*document, PrinterSettings {});
            } catch (const Error &error) {
                // The exit code tells the outcomes apart: 0 for the expected message, 2 for an
                // Error with another message, 1 when print() threw no Error. Only 0 passes, and
                // the text on stderr has to match as well.
                std::fprintf(stderr, "%s\n", error.what());
                std::_Exit(
                    error.message().startsWith(QStringLiteral("Nenhuma impressora disponível")) ? 0 : 2);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "Nenhuma impressora");
}

} // namespace
