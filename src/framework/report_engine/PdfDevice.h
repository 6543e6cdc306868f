#pragma once

#include "GenerationOptions.h"
#include "PageSink.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;

namespace mc {

class AtomicFile;
class PageSetup;
class ReportDocument;

// Writes report pages as a PDF file (fonts embedded as subsets), one page at a time as they
// arrive, so a report of any length needs the memory of one page. The file appears only when
// complete (AtomicFile): a failure on the way (missing or read-only folder, protected file, full
// disk, a write cut short) or a cancel leaves any existing file as it was. The target is checked
// when the device is made, before any page is generated.
//
// Failures raise mc::Error naming the file and the cause; a cancel raises mc::SilentAbort. The
// progress callback is told after each page written.
class PdfDevice : public PageSink {
public:
    explicit PdfDevice(const QString &fileName, GenerationOptions control = {});
    // Writes into file, which the device begins and commits.
    explicit PdfDevice(AtomicFile &file, GenerationOptions control = {});
    // Without finish() the target stays as it was.
    ~PdfDevice() override;
    PdfDevice(const PdfDevice &) = delete;
    PdfDevice &operator=(const PdfDevice &) = delete;

    void addPage(const ReportDocument &document, int pageIndex) override;
    // Completes the PDF and puts it in place of the target.
    void finish();

    // Every page of a generated report.
    static void write(
        const ReportDocument &document, const QString &fileName, const GenerationOptions &control = {});
    static void write(
        const ReportDocument &document, AtomicFile &file, const GenerationOptions &control = {});

private:
    void start(const PageSetup &setup);
    void writeAll(const ReportDocument &document);

    std::unique_ptr<AtomicFile> m_ownFile;
    AtomicFile &m_file;
    GenerationOptions m_control;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    int m_pages = 0;
    bool m_finished = false;
};

} // namespace mc
