// Speed and memory of the report engine on a layout shaped like the monthly report: landscape A4,
// a header of labels and lines, detail lines of 3.175 mm with a classification, a description and
// 14 right-aligned amounts ("#,0.00;#,0.00") each followed by its side letter, and a footer with
// the user, the print time and the page number. Prints its figures; targets: at least 200 pages
// per second into PDF and at most 100 KB of memory per generated page.

#include "MemoryRowSource.h"
#include "PdfDevice.h"
#include "Report.h"
#include "ReportDataText.h"
#include "ReportLabel.h"
#include "ReportLine.h"
#include "ReportSystemVariable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>
#include <ctime>

using namespace mc;
using namespace mc::literals;

namespace {

// The field names, the generated rows and the layout all loop over this count, so they stay in
// step. The layout places a column every 15.9 mm from 61.119 mm; a fifteenth amount would start at
// 283.719 mm and end at 298.219 mm, beyond the 297.127 mm long side of the paper.
constexpr int kAmountColumns = 14;

// Processor time of this process, which other work on the machine does not inflate.
double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Reads one figure from Linux's /proc/self/status; gives -1 when the file can't be opened or the
// key isn't in it.
long statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the key match a whole name, not just the start of a longer one.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The order is a contract with fill(), which supplies values by position: three texts, then an
// amount and its side letter for each column.
QStringList fieldNames()
{
    QStringList names { QStringLiteral("CLASSIFICACAO"), QStringLiteral("DESCRICAO"),
        QStringLiteral("USUARIO") };
    for (int i = 0; i < kAmountColumns; ++i) {
        names << QStringLiteral("VALOR_%1").arg(i) << QStringLiteral("VALOR_%1F").arg(i);
    }
    return names;
}

// The fixed seed gives the same rows on every run, so figures from different runs compare the same
// work.
void fill(MemoryRowSource &rows, int count)
{
    QRandomGenerator random(42);
    for (int n = 0; n < count; ++n) {
        // Row 1234 gets the classification 1.1.12.34.
        QVariantList row { QStringLiteral("1.1.%1.%2").arg(n / 100).arg(n % 100),
            QStringLiteral("  Conta analítica número %1").arg(n), QStringLiteral("ANA") };
        for (int i = 0; i < kAmountColumns; ++i) {
            // Whole cents are drawn first and then scaled, giving amounts from -1,000,000.00 to
            // 999,999.99.
            const double amount = (static_cast<double>(random.bounded(200000000)) - 100000000.0) / 100.0;
            row << amount
                << (amount < 0          ? QStringLiteral("C")
                           : amount > 0 ? QStringLiteral("D")
                                        : QStringLiteral("_"));
        }
        rows.addRow(row);
    }
}

void buildLayout(Report &report)
{
    ReportLayout &layout = report.layout();
    layout.pageSetup().setPaperSize(210.079_mm, 297.127_mm);
    layout.pageSetup().setOrientation(QPageLayout::Landscape);
    layout.pageSetup().setMargins(6.35_mm, 6.35_mm, 6.35_mm, 3.81_mm);
    // The same name is given to setPipeline() in run(), which ties the rows to this layout.
    layout.setMainPipeline(QStringLiteral("main"));

    ReportBand &header = layout.header();
    header.setHeight(38.629_mm);
    auto &title = header.add<ReportLabel>(QStringLiteral("ppLabel20"));
    title.setCaption(QStringLiteral("Movimento Contábil Mensal"));
    title.style().pointSize = 14;
    title.style().bold = true;
    title.style().alignment = HorizontalAlignment::Right;
    title.setGeometry(194.734_mm, 7.408_mm, 89.959_mm, 6_mm);
    // Offsets from the top of the header; the lowest line ends at 38.140 mm, inside the band's
    // 38.629 mm.
    for (const double top : { 14.023, 33.605, 37.840 }) {
        auto &line = header.add<ReportLine>(QStringLiteral("line%1").arg(top));
        line.setGeometry(0_mm, Millimetres(top), 286.9_mm, 0.3_mm);
    }
    for (int i = 0; i < kAmountColumns; ++i) {
        auto &heading = header.add<ReportLabel>(QStringLiteral("pp%1").arg(i));
        heading.setCaption(QStringLiteral("Mês %1").arg(i));
        heading.style().pointSize = 7;
        heading.style().alignment = HorizontalAlignment::Right;
        // Same start and pitch as the amounts in the detail band, so each heading sits over its
        // column; change both together.
        heading.setGeometry(Millimetres(61.119 + i * 15.9), 34.399_mm, 13_mm, 3_mm);
    }

    ReportBand &detail = layout.detail();
    detail.setHeight(3.175_mm);
    auto &classification = detail.add<ReportDataText>(QStringLiteral("classificacao"));
    classification.setDataField(QString(), QStringLiteral("CLASSIFICACAO"));
    classification.style().pointSize = 5;
    classification.setGeometry(0_mm, 0.528_mm, 16.669_mm, 2.5_mm);
    auto &description = detail.add<ReportDataText>(QStringLiteral("descricao"));
    description.setDataField(QString(), QStringLiteral("DESCRICAO"));
    description.style().pointSize = 4;
    description.setGeometry(18.256_mm, 0.528_mm, 40.746_mm, 2.5_mm);
    for (int i = 0; i < kAmountColumns; ++i) {
        // Column 1 starts at 77.019 mm and its side letter at 91.519 mm. Amount and letter take
        // 15.823 mm of the 15.9 mm pitch, so neighbouring columns don't overlap.
        const double left = 61.119 + i * 15.9;
        auto &amount = detail.add<ReportDataText>(QStringLiteral("valor%1").arg(i));
        amount.setDataField(QString(), QStringLiteral("VALOR_%1").arg(i));
        // Both sections are alike, so a negative amount prints without a minus sign and only the
        // side letter tells it from a positive one.
        amount.setDisplayFormat(QStringLiteral("#,0.00;#,0.00"));
        amount.style().pointSize = 5;
        amount.style().alignment = HorizontalAlignment::Right;
        amount.setGeometry(Millimetres(left), 0.528_mm, 14.5_mm, 2.5_mm);
        auto &side = detail.add<ReportDataText>(QStringLiteral("lado%1").arg(i));
        side.setDataField(QString(), QStringLiteral("VALOR_%1F").arg(i));
        side.style().pointSize = 5;
        side.setGeometry(Millimetres(left + 14.5), 0.531_mm, 1.323_mm, 2.5_mm);
    }

    ReportBand &footer = layout.footer();
    footer.setHeight(5.027_mm);
    auto &rule = footer.add<ReportLine>(QStringLiteral("ppLine5"));
    rule.setGeometry(0_mm, 0.529_mm, 286.9_mm, 0.3_mm);
    auto &user = footer.add<ReportDataText>(QStringLiteral("usuario"));
    user.setDataField(QString(), QStringLiteral("USUARIO"));
    user.style().pointSize = 8;
    user.setGeometry(77.523_mm, 1.058_mm, 40_mm, 3.5_mm);
    auto &printed = footer.add<ReportSystemVariable>(QStringLiteral("emissao"));
    printed.setVariable(SystemVariableKind::PrintDateTime);
    printed.style().pointSize = 8;
    printed.setGeometry(183.886_mm, 1.058_mm, 30_mm, 3.5_mm);
    auto &page = footer.add<ReportSystemVariable>(QStringLiteral("pagina"));
    page.setVariable(SystemVariableKind::PageNumber);
    page.style().pointSize = 8;
    page.setGeometry(282.840_mm, 1.058_mm, 8_mm, 3.5_mm);
}

// Measures one row count in two timed stages, building the page model and writing it as PDF, and
// prints wall clock and processor rates for each.
void run(int rowCount, const QString &pdfPath)
{
    MemoryRowSource rows(fieldNames());
    fill(rows, rowCount);
    Report report(QStringLiteral("ppRelatorio"));
    buildLayout(report);
    // The report is handed the address of the local row source, which must outlive generate().
    report.setPipeline(QStringLiteral("main"), &rows);

    // Taken after the rows and the layout exist, so their memory stays out of the growth put down
    // to the pages.
    const long rssBefore = statusKilobytes("VmRSS");
    QElapsedTimer timer;
    timer.start();
    double cpu = cpuSeconds();
    auto document = report.generate();
    const double generateSeconds = timer.nsecsElapsed() / 1e9;
    const double generateCpu = cpuSeconds() - cpu;
    // Read while the document is still held and before the PDF is written, so the PDF stage adds
    // nothing to the figure.
    const long rssAfter = statusKilobytes("VmRSS");
    const int pages = document->pageCount();

    timer.restart();
    cpu = cpuSeconds();
    PdfDevice::write(*document, pdfPath);
    const double pdfSeconds = timer.nsecsElapsed() / 1e9;
    const double pdfCpu = cpuSeconds() - cpu;

    // The guard is for this integer division, which would be undefined with zero pages.
    std::printf("%6d rows, %4d pages (%d lines a page)\n", rowCount, pages, rowCount / std::max(1, pages));
    std::printf("  page model: %6.0f pages/s wall clock, %6.0f pages/s of processor time\n",
        pages / generateSeconds, pages / generateCpu);
    std::printf("  PDF       : %6.0f pages/s wall clock, %6.0f pages/s of processor time (%.1f MB file)\n",
        pages / pdfSeconds, pages / pdfCpu, QFileInfo(pdfPath).size() / 1048576.0);
    // Times are added, not rates: 1,000 pages/s followed by 250 pages/s comes to 200 pages/s end
    // to end.
    std::printf("  end to end: %6.0f pages/s wall clock, %6.0f pages/s of processor time\n",
        pages / (generateSeconds + pdfSeconds), pages / (generateCpu + pdfCpu));
    std::printf("  memory    : %6.1f KB per page held by the page model (RSS +%ld KB)\n",
        static_cast<double>(rssAfter - rssBefore) / pages, rssAfter - rssBefore);
    // The size was read above, so the file can go; the next run writes to the same path.
    QFile::remove(pdfPath);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform plugin when constructed.
    // Offscreen lets the benchmark run without a display; a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString pdf = QDir::temp().filePath(QStringLiteral("report_engine_bench.pdf"));
    for (int rows : { 2000, 20000 })
        run(rows, pdf);
    // VmHWM is the high-water mark of the whole process, so this one figure covers both row
    // counts, test rows and PDF writing included.
    std::printf("peak resident memory (VmHWM): %ld KB\n", statusKilobytes("VmHWM"));
    return 0;
}
