/*
 * Prints the pages of a finished document with one painter on a QPrinter. The queue is looked up
 * and the paper set first, then the dialog may change the job. The queue's state, the page range
 * and the output format are read only after that, because the dialog can alter them. If the output
 * is a PDF file, PdfDevice takes the pages in place of the painter.
 */
#include "PrinterDevice.h"

#include "Error.h"
#include "PdfDevice.h"
#include "PrinterQueue.h"
#include "ReportDocument.h"
#include "ReportPainter.h"
#include "SilentAbort.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace mc {

void PrinterDevice::print(
    const ReportDocument &document, const PrinterSettings &settings, const GenerationOptions &control)
{
    const QString noPrinter = QStringLiteral("Nenhuma impressora disponível.");
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw Error(noPrinter);
    QPrinterInfo info;
    if (settings.printerName.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw Error(noPrinter + QStringLiteral(" Não há impressora padrão definida."));
    } else {
        info = QPrinterInfo::printerInfo(settings.printerName);
        if (info.isNull())
            throw Error(QStringLiteral("A impressora \"%1\" não existe.").arg(settings.printerName));
    }

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(settings.documentName);
    printer.setCreator(QStringLiteral("Movimento Contábil"));
    // Full-page painting: the report draws its own margins, the printer's minimum margins stay.
    const PageSetup &setup = document.pageSetup();
    if (!printer.setPageSize(setup.pageSize()) || !printer.setPageOrientation(setup.orientation()))
        throw Error(
            QStringLiteral("A impressora \"%1\" não aceita o papel do relatório.").arg(info.printerName()));
    if (settings.showPrintDialog) {
        if (!settings.askUser)
            throw Error(QStringLiteral("O diálogo de impressão não está disponível."));
        if (!settings.askUser(printer))
            throw SilentAbort();
    }
    // The dialog may have chosen another queue or a file.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        PrinterQueue::ensureReady(printer.printerName());

    // Pages count from 1 here and from 0 in the document, hence page - 1 below. A fromPage() of 0
    // means no range was set. A range of 8 to 15 on a document of 10 pages is cut to 8 to 10.
    int first = 1;
    int last = document.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }

    // Printing to a file writes it like any PDF file: whole, or not at all.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // If addPage() throws, on a cancel too, the destructor of pdf discards the unfinished
        // file.
        PdfDevice pdf(printer.outputFileName(), control);
        for (int page = first; page <= last; ++page)
            pdf.addPage(document, page - 1);
        pdf.finish();
        return;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        throw Error(QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\".")
                        .arg(printer.printerName()));
    }
    for (int page = first; page <= last; ++page) {
        if (control.cancelled()) {
            // The job is aborted while the painter is still active; ending the painter first would
            // complete the job and leave nothing to abort.
            printer.abort();
            painter.end();
            throw SilentAbort();
        }
        // begin() has already opened the first sheet, so newPage() before it would put out a blank
        // one.
        if (page > first && !printer.newPage())
            throw Error(QStringLiteral("A impressão falhou ao iniciar a página %1.").arg(page));
        ReportPainter::paintPage(document, page - 1, painter, printer.resolution(), printer.resolution());
        // Progress counts the pages printed and not their numbers: a range of 8 to 10 reports 1, 2
        // and 3.
        if (control.progress)
            control.progress(page - first + 1);
    }
    if (!painter.end())
        throw Error(
            QStringLiteral("A impressão na impressora \"%1\" não foi concluída.").arg(printer.printerName()));
}

} // namespace mc
